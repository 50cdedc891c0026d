// SPDX-License-Identifier: MIT
#include "ui/theme.h"

#include <QApplication>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vellora::ui::theme {

namespace {

// The size is relative to the application font: with a 10 pt body, caption's −2 gives 8 pt.
QFont sized(qreal delta)
{
    QFont font = body();
    font.setPointSizeF(font.pointSizeF() + delta);
    return font;
}

// A resolve mask of zero means no role was set explicitly, which is the state of the
// default-constructed argument every colour function takes.
QPalette resolved(const QPalette &palette)
{
    // A default-constructed palette means "the application's".
    return palette.resolveMask() == 0 ? QApplication::palette() : palette;
}

} // namespace

QFont body()
{
    return QApplication::font();
}

QFont caption()
{
    return sized(-2);
}

QFont caption2()
{
    return sized(-3);
}

QFont subheadline()
{
    return sized(-1);
}

QFont headline()
{
    QFont font = body();
    font.setBold(true);
    return font;
}

QFont title2()
{
    return sized(6);
}

QFont systemFont(qreal pointSize, QFont::Weight weight)
{
    QFont font = body();
    // The point size is absolute, unlike sized; only the family and the other attributes come from
    // the application font.
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

QFont monospaced()
{
    // The fixed-width family gets the body's point size so that it sits evenly beside body text.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(body().pointSizeF());
    return font;
}

QColor secondaryText(const QPalette &palette)
{
    return resolved(palette).color(QPalette::PlaceholderText);
}

QColor controlBackground(const QPalette &palette)
{
    return resolved(palette).color(QPalette::Window);
}

QColor control(const QPalette &palette)
{
    return resolved(palette).color(QPalette::Button);
}

QColor separator(const QPalette &palette)
{
    return resolved(palette).color(QPalette::Mid);
}

QColor textBackground(const QPalette &palette)
{
    return resolved(palette).color(QPalette::Base);
}

bool isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255; a value below 128 counts as dark.
    return resolved(palette).color(QPalette::Window).lightness() < 128;
}

QColor named(Named colour, const QPalette &palette)
{
    // Each named colour has one variant for light palettes and one for dark palettes, and isDark
    // chooses between them.
    const bool dark = isDark(palette);
    switch (colour) {
    case Named::blue:
        return dark ? QColor(0x40, 0x9c, 0xff) : QColor(0x00, 0x5f, 0xcc);
    case Named::purple:
        return dark ? QColor(0xc7, 0x8b, 0xf5) : QColor(0x84, 0x2d, 0xb8);
    case Named::brown:
        return dark ? QColor(0xd0, 0xa5, 0x7a) : QColor(0x8a, 0x5a, 0x2b);
    case Named::red:
        return dark ? QColor(0xff, 0x6b, 0x61) : QColor(0xc6, 0x28, 0x28);
    case Named::green:
        return dark ? QColor(0x5f, 0xd0, 0x6f) : QColor(0x2a, 0x72, 0x2e);
    case Named::orange:
        return dark ? QColor(0xff, 0xad, 0x4d) : QColor(0xa3, 0x51, 0x00);
    }
    // Reached only for a value outside the enum's cases; it then falls back to the palette's Text
    // colour.
    return resolved(palette).color(QPalette::Text);
}

namespace {

double luminance(const QColor &colour)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// `from` moved the fraction `t` of the way to `to`, opaque.
QColor mixed(const QColor &from, const QColor &to, double t)
{
    // Linear interpolation per channel, with alpha always 1: t = 0 gives from, t = 1 gives to, and
    // a red of 0.2 towards 0.8 at t = 0.5 gives 0.5.
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

double leastContrast(const QColor &foreground, const QPalette &palette, QPalette::ColorGroup group,
                     std::initializer_list<QPalette::ColorRole> backgrounds)
{
    // Starts at 21, the highest ratio possible, so every background can only lower it; an empty
    // list would return 21.
    double least = 21.0;
    for (const QPalette::ColorRole background : backgrounds) {
        least = std::min(least, contrastRatio(foreground, palette.color(group, background)));
    }
    return least;
}

} // namespace

double contrastRatio(const QColor &foreground, const QColor &background)
{
    // A translucent foreground is first composed over the background, moving the background
    // towards the opaque colour by the alpha; alpha 0.5 lands halfway.
    const QColor opaque = foreground.alphaF() < 1.0
                              ? mixed(background, QColor(foreground.rgb()), foreground.alphaF())
                              : foreground;
    const double a = luminance(opaque);
    const double b = luminance(background);
    // The lighter luminance goes on top: white on black gives 1.05 / 0.05 = 21, and equal colours
    // give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette readablePalette(QPalette palette)
{
    // A little above the threshold, so that rounding in a colour's channels cannot sink it.
    constexpr double target = minimumTextContrast + 0.1;
    // Only the active and inactive groups are adjusted; the disabled group keeps its colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const std::initializer_list<QPalette::ColorRole> backgrounds{
            QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button};
        const QColor text = palette.color(group, QPalette::WindowText);
        // Qt's own dimmed text is the text colour half transparent: laid over the base.
        QColor start = palette.color(group, QPalette::PlaceholderText);
        // A translucent placeholder is flattened over Base first, so the search below works with
        // an opaque colour.
        if (start.alphaF() < 1.0) {
            start =
                mixed(palette.color(group, QPalette::Base), QColor(start.rgb()), start.alphaF());
        }
        QColor dimmed = start;
        // Up to 20 steps of 5% towards WindowText, stopping at the first colour that reaches the
        // target on all four backgrounds. If even the last step fails, dimmed ends as the text
        // colour itself; a start that already passes is kept as it is.
        for (int step = 1;
             step <= 20 && leastContrast(dimmed, palette, group, backgrounds) < target; ++step) {
            dimmed = mixed(start, text, step / 20.0);
        }
        // The check compares with the palette's original colour, so a translucent placeholder is
        // written back flattened even when it already had the contrast.
        if (dimmed != palette.color(group, QPalette::PlaceholderText)) {
            palette.setColor(group, QPalette::PlaceholderText, dimmed);
        }

        const QColor selected = palette.color(group, QPalette::HighlightedText);
        QColor highlight = palette.color(group, QPalette::Highlight);
        // Light highlighted text (luminance above 0.5) pushes the highlight towards black, dark
        // text pushes it towards white, and either way the contrast rises.
        const QColor away = luminance(selected) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
        const QColor original = highlight;
        // Each step mixes from the original colour, not from the previous step; at step 20 the
        // highlight is pure black or pure white.
        for (int step = 1; step <= 20 && contrastRatio(selected, highlight) < target; ++step) {
            highlight = mixed(original, away, step / 20.0);
        }
        if (highlight != original) {
            palette.setColor(group, QPalette::Highlight, highlight);
        }
    }
    return palette;
}

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x2a, 0x2e, 0x32);
    const QColor base(0x1b, 0x1e, 0x20);
    const QColor text(0xfc, 0xfc, 0xfc);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0xa1, 0xa9, 0xb1));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, QColor(0x1d, 0x99, 0xf3));
    palette.setColor(QPalette::Mid, QColor(0x4d, 0x53, 0x59));
    palette.setColor(QPalette::Dark, QColor(0x18, 0x1a, 0x1c));
    palette.setColor(QPalette::Light, QColor(0x40, 0x46, 0x4c));
    palette.setColor(QPalette::Midlight, QColor(0x37, 0x3c, 0x42));
    palette.setColor(QPalette::Shadow, QColor(0x0f, 0x10, 0x11));
    palette.setColor(QPalette::BrightText, QColor(0xff, 0x55, 0x55));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x77, 0x7e));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x77, 0x7e));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x77, 0x7e));
    // Roles set without a group apply to every group, and readablePalette then adjusts
    // PlaceholderText and Highlight in the active and inactive groups only.
    palette = readablePalette(palette);
    return palette;
}

} // namespace vellora::ui::theme
