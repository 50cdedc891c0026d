// SPDX-License-Identifier: MIT
#include "ui/symbols.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

namespace vellora::ui {

namespace {

// A row maps a symbol name used by the views to a freedesktop theme icon name and to a QStyle
// standard icon used when the theme lacks that icon.
struct Symbol
{
    const char *name;
    const char *themeIcon;
    QStyle::StandardPixmap fallback;
};

// symbolNames lists the names in this order. Lookup scans from the top and stops at the first
// match, so a repeated name would hide every later row.
constexpr Symbol symbols[] = {
    {"doc.text", "text-x-generic", QStyle::SP_FileIcon},
    {"doc", "application-octet-stream", QStyle::SP_FileIcon},
    {"photo", "image-x-generic", QStyle::SP_FileIcon},
    {"paperclip", "mail-attachment", QStyle::SP_FileLinkIcon},
    {"qrcode", "view-barcode-qr", QStyle::SP_FileDialogContentsView},
    {"info.circle", "help-about", QStyle::SP_MessageBoxInformation},
    {"exclamationmark.triangle", "data-warning", QStyle::SP_MessageBoxWarning},
    {"arrow.down.circle", "download", QStyle::SP_ArrowDown},
    {"list.bullet", "format-list-unordered", QStyle::SP_FileDialogListView},
    {"list.bullet.rectangle", "view-list-details", QStyle::SP_FileDialogDetailedView},
    {"chevron.right", "arrow-right", QStyle::SP_ArrowRight},
    {"chevron.down", "arrow-down", QStyle::SP_ArrowDown},
    {"person.crop.circle", "user-identity", QStyle::SP_DirHomeIcon},
    {"building.2", "view-bank", QStyle::SP_ComputerIcon},
    {"dollarsign.circle", "view-financial-category-income", QStyle::SP_DialogApplyButton},
    {"sidebar.left", "sidebar-show-symbolic", QStyle::SP_TitleBarShadeButton},
    {"plus.magnifyingglass", "zoom-in", QStyle::SP_ArrowUp},
    {"minus.magnifyingglass", "zoom-out", QStyle::SP_ArrowDown},
    {"arrow.left.and.right", "zoom-fit-width", QStyle::SP_TitleBarMaxButton},
    {"arrow.up.forward.app", "document-open", QStyle::SP_DialogOpenButton},
    {"hourglass", "chronometer", QStyle::SP_BrowserReload},
    {"checkmark.seal", "data-success", QStyle::SP_DialogApplyButton},
    {"xmark.octagon", "data-error", QStyle::SP_MessageBoxCritical},
    {"questionmark.circle", "dialog-question", QStyle::SP_MessageBoxQuestion},
    {"doc.on.doc", "edit-copy", QStyle::SP_FileDialogNewFolder},
    {"link", "edit-link", QStyle::SP_FileLinkIcon},
    {"xmark.circle", "window-close", QStyle::SP_DialogCloseButton},
};

// A linear scan comparing against each Latin-1 name. It returns a pointer into the static table,
// which stays valid for the whole run, or nullptr for an unknown name.
const Symbol *find(const QString &name)
{
    for (const Symbol &symbol : symbols) {
        if (name == QLatin1String(symbol.name)) {
            return &symbol;
        }
    }
    return nullptr;
}

} // namespace

const QStringList &symbolNames()
{
    // Built once, on the first call, by a thread-safe static initialisation; the returned
    // reference stays valid afterwards.
    static const QStringList names = [] {
        QStringList list;
        for (const Symbol &symbol : symbols) {
            list << QString::fromLatin1(symbol.name);
        }
        return list;
    }();
    return names;
}

QString themeIconName(const QString &symbol)
{
    const Symbol *found = find(symbol);
    // An unknown symbol gives an empty string rather than a guessed name.
    return found ? QString::fromLatin1(found->themeIcon) : QString();
}

QIcon symbolIcon(const QString &name)
{
    const Symbol *symbol = find(name);
    // There are two fallback paths. An unknown name gets SP_FileIcon. A known name whose theme
    // icon is null gets its own fallback, so "qrcode" without view-barcode-qr in the theme shows
    // SP_FileDialogContentsView.
    const QStyle::StandardPixmap fallback = symbol ? symbol->fallback : QStyle::SP_FileIcon;
    if (symbol) {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(symbol->themeIcon));
        if (!icon.isNull()) {
            return icon;
        }
    }
    // The application's style supplies the standard icon, so a QApplication must exist before this
    // is called.
    return QApplication::style()->standardIcon(fallback);
}

void setUpIconTheme(const QPalette &palette)
{
    // The system icon directory is appended only when missing, so repeated calls do not grow the
    // search path.
    QStringList paths = QIcon::themeSearchPaths();
    const QString system = QStringLiteral("/usr/share/icons");
    if (!paths.contains(system)) {
        paths << system;
        QIcon::setThemeSearchPaths(paths);
    }
    // Same test as theme::isDark: a window colour with lightness below 128 on the 0 to 255 scale
    // counts as dark.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    QIcon::setThemeName(dark ? QStringLiteral("breeze-dark") : QStringLiteral("breeze"));
    // hicolor provides icons that the selected Breeze theme does not have.
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

} // namespace vellora::ui
