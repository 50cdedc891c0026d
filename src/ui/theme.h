// SPDX-License-Identifier: MIT
// The semantic fonts and colours the views are drawn with, defined in one place.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace vellora::ui::theme {

// Fonts, all derived from the application font (body), sizes in points.
QFont body();
QFont caption();                                                         // body − 2 pt
QFont caption2();                                                        // body − 3 pt
QFont subheadline();                                                     // body − 1 pt
QFont headline();                                                        // body, bold
QFont title2();                                                          // body + 6 pt
QFont systemFont(qreal pointSize, QFont::Weight weight = QFont::Normal); // application family
QFont monospaced(); // the fixed-width system font at body size

// Colours by role, from the palette given (the application's by default).
QColor secondaryText(const QPalette &palette = {});     // dimmed text
QColor controlBackground(const QPalette &palette = {}); // window background
QColor control(const QPalette &palette = {});           // button face
QColor separator(const QPalette &palette = {});
QColor textBackground(const QPalette &palette = {});

// Named colours, each readable on both a light and a dark background.
enum class Named
{
    blue,
    purple,
    brown,
    red,
    green,
    orange,
};
QColor named(Named colour, const QPalette &palette = {});

// True when the palette's window colour is dark.
bool isDark(const QPalette &palette = {});

// A complete dark palette (for a dark desktop and for tests), readable as readablePalette.
QPalette darkPalette();

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21; a colour that is not
// opaque is laid over `background` first.
double contrastRatio(const QColor &foreground, const QColor &background);

// The contrast every text needs (WCAG AA for normal-sized text).
inline constexpr double minimumTextContrast = 4.5;

// `palette` with every text role readable on the backgrounds it is drawn on, in the active and
// inactive groups: the dimmed text (PlaceholderText, secondaryText) made opaque and moved
// towards WindowText until it has minimumTextContrast on Window, Base, AlternateBase and
// Button; Highlight moved away from HighlightedText until that has it. Roles that already
// have it keep their colour.
QPalette readablePalette(QPalette palette);

} // namespace vellora::ui::theme
