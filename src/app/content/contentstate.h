// SPDX-License-Identifier: MIT
// The decisions of a document window's content, kept apart from the widgets that show them.
#pragma once

#include "app/content/sidebaritem.h"
#include "app/preview/previewstate.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vellora::model {
struct UBLDocumentInfo;
}

namespace vellora::parser {
class VelloraDocument;
}

namespace vellora::parser::pdf {
struct EmbeddedFile;
}

namespace vellora::app::content {

// The source layout shows the document's text in the whole window (no model: not a UBL
// document, or a new one); the split layout shows sidebar, detail and inspector. A PDF
// (Factur-X, ZUGFeRD) always has the split layout, model or not: its sidebar lists the PDF
// itself, which is worth seeing even when it carries no invoice XML; it then has a notice bar
// instead of an inspector. Chosen once per window: the document never changes while the
// window is open.
enum class ContentLayout
{
    source,
    split,
};

ContentLayout contentLayout(const parser::VelloraDocument &document);

// Which columns of the split view are shown.
enum class SidebarVisibility
{
    all,
    detailOnly,
};

struct InitialSelection
{
    std::optional<SidebarItem> selection;
    SidebarVisibility sidebarVisibility = SidebarVisibility::all;

    bool operator==(const InitialSelection &) const = default;
};

// The sidebar row of the opened PDF: the file's name ("Untitled" when empty), "PDF", "•" and
// its size.
PreviewStyleAttachmentRow documentFileRow(const QString &fileName, std::int64_t size,
                                          const QLocale &locale = QLocale());

// The row of a file the PDF embeds: its name ("Untitled" without one), its type label, "•" and
// its size when it could be read, and its description.
PreviewStyleAttachmentRow embeddedFileRow(const parser::pdf::EmbeddedFile &file,
                                          const QLocale &locale = QLocale());

// The type of a file the PDF embeds: the one the PDF gives it, else the one its name's
// extension suggests; "" when neither says.
QString embeddedFileMimeType(const parser::pdf::EmbeddedFile &file);

// File `index` the PDF of `document` embeds, for the preview and for saving; its bytes are
// copied. nullopt when there is no such file.
std::optional<preview::ContainedFile> containedFile(const parser::VelloraDocument &document,
                                                    std::size_t index);

// The sidebar row of the invoice itself: "Invoice" or "Credit note" with its number, and its
// issue date as the file writes it.
PreviewStyleAttachmentRow invoiceRow(const parser::VelloraDocument &document);

// The sidebar's rows: for a PDF the PDF itself first (named `fileName`, the name of the file
// opened); then the invoice itself, for every document whose invoice was read; then every
// file the PDF embeds; then the model's attachments in document order.
std::vector<SidebarEntry> sidebarEntries(const parser::VelloraDocument &document,
                                         const QString &fileName);

// When the split layout first comes on screen: the first entry with content is selected (the
// PDF, else the invoice, else the first attachment that carries its file), else the first
// entry; without entries nothing is, and the sidebar column is hidden.
InitialSelection initialSelection(const std::vector<SidebarEntry> &entries);

// The attachment a selection shows in the detail area; nullptr for no selection and for
// the XML source item, which the detail area treats alike.
const model::UBLAttachment *selectedAttachment(const std::optional<SidebarItem> &selection);

// Download is offered for the opened PDF, for the invoice (as the PDF of its rendering), and
// for a selected attachment that carries embedded content.
bool isDownloadEnabled(const std::optional<SidebarItem> &selection);
// The same, and for a file the PDF embeds when its bytes could be read.
bool isDownloadEnabled(const std::optional<SidebarItem> &selection,
                       const parser::VelloraDocument &document);

// What the detail area shows while no attachment is selected.
enum class PlaceholderVariant
{
    selectItem,    // the document has attachments: choose one
    noAttachments, // the document has none
};

struct DetailPlaceholder
{
    QString symbol;
    QString title;
    QString message;

    bool operator==(const DetailPlaceholder &) const = default;
};

PlaceholderVariant placeholderVariant(const std::vector<SidebarEntry> &entries);
DetailPlaceholder detailPlaceholder(PlaceholderVariant variant);

// The bar above the content of a damaged file (XML that is not well-formed, or a PDF whose
// structure is broken): what is shown may be incomplete, so the window says so, in either
// layout, with the first error. A damaged PDF is reported before damage in its XML.
struct DamageNotice
{
    QString title;  // that the file is damaged and only what could be read is shown
    QString reason; // the first XML error, "line L, column C: reason"

    bool operator==(const DamageNotice &) const = default;
};

// `text` with at most `longest` UTF-16 units: cut short with "…" when longer.
QString shortened(const QString &text, qsizetype longest);

// The notice for `document`; nullopt for a well-formed text and a new document.
std::optional<DamageNotice> damageNotice(const parser::VelloraDocument &document);

// The Information button and the inspector need a model.
bool isInspectorAvailable(const parser::VelloraDocument &document);

// "XML Source" shows the text read: there is one unless the document is a PDF without an
// embedded invoice XML.
bool isXmlSourceAvailable(const parser::VelloraDocument &document);

// The bar above a PDF that gave no model: that it carries no invoice XML, or the outcome of
// reading the one it carries (ZUGFeRD 1.0, not an invoice) and that file's name. nullopt for
// an XML file and for a PDF whose invoice was read.
struct ContainerNotice
{
    QString title;
    QString detail;

    bool operator==(const ContainerNotice &) const = default;
};

std::optional<ContainerNotice> containerNotice(const parser::VelloraDocument &document);

// "Export Invoice XML…" saves the invoice XML embedded in a PDF: offered only for a PDF that
// has one, whatever came of reading it.
bool canExportInvoiceXml(const parser::VelloraDocument &document);

// The name the export proposes: the embedded file's name, made safe (it comes from the PDF
// and may hold folders or control characters); "invoice.xml" without one.
QString exportedInvoiceXmlName(const parser::VelloraDocument &document);

} // namespace vellora::app::content
