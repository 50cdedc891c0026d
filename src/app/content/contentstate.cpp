// SPDX-License-Identifier: MIT
#include "app/content/contentstate.h"

#include "app/preview/attachmentdata.h"
#include "model/ubldocumentinfo.h"
#include "parser/velloradocument.h"
#include "render/invoicelayout.h"
#include "ui/localization.h"

#include <QMimeDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace vellora::app::content {

namespace {

// The outcome of reading a PDF's embedded file, as the notice bar titles it.
QString outcomeText(model::UBLValidationResult::Invalid::Kind kind)
{
    using Kind = model::UBLValidationResult::Invalid::Kind;
    // Every Kind has a case, and the first two share one title; the empty return after the switch
    // is reached only by a value outside the named kinds.
    switch (kind) {
    case Kind::notXml:
    case Kind::noInvoiceOrCreditNote:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "Not a valid UBL document"));
    case Kind::unsupportedFormat:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "Unsupported format: ZUGFeRD 1.0"));
    case Kind::noEmbeddedInvoice:
        return ui::localized(
            QT_TRANSLATE_NOOP("Localizable", "No e-invoice XML embedded in this PDF"));
    }
    return {};
}

} // namespace

ContentLayout contentLayout(const parser::VelloraDocument &document)
{
    // A container alone is enough for the split layout, so a PDF that gave no model still gets it.
    return document.ublInfo() || document.container() ? ContentLayout::split
                                                      : ContentLayout::source;
}

PreviewStyleAttachmentRow documentFileRow(const QString &fileName, std::int64_t size,
                                          const QLocale &locale)
{
    // The description is left at its default, so this row never has a second line.
    return {fileName.isEmpty() ? ui::localized(QT_TRANSLATE_NOOP("Localizable", "Untitled"))
                               : fileName,
            {QString::fromStdString(mimeTypeLabel("application/pdf")),
             ui::localized(QT_TRANSLATE_NOOP("Localizable", "•")), byteCountText(size, locale)}};
}

QString embeddedFileMimeType(const parser::pdf::EmbeddedFile &file)
{
    if (file.mimeType) {
        return QString::fromStdString(*file.mimeType);
    }
    // Only the name's extension is consulted; the database's default type counts as no answer, so
    // an unknown extension gives no label rather than a generic one.
    const QMimeType guessed = QMimeDatabase().mimeTypeForFile(QString::fromStdString(file.name),
                                                              QMimeDatabase::MatchExtension);
    return guessed.isValid() && !guessed.isDefault() ? guessed.name() : QString();
}

PreviewStyleAttachmentRow embeddedFileRow(const parser::pdf::EmbeddedFile &file,
                                          const QLocale &locale)
{
    PreviewStyleAttachmentRow row;
    row.name = file.name.empty() ? ui::localized(QT_TRANSLATE_NOOP("Localizable", "Untitled"))
                                 : QString::fromStdString(file.name);
    if (const QString type = embeddedFileMimeType(file); !type.isEmpty()) {
        row.detail << QString::fromStdString(mimeTypeLabel(type.toStdString()));
    }
    // Bytes are absent when the file could not be read; its row then has a name and type only.
    if (file.bytes) {
        row.detail << ui::localized(QT_TRANSLATE_NOOP("Localizable", "•"))
                   << byteCountText(static_cast<std::int64_t>(file.bytes->size()), locale);
    }
    const QString description =
        QString::fromStdString(file.description.value_or(std::string())).simplified();
    if (description != row.name) {
        row.description = description;
    }
    return row;
}

PreviewStyleAttachmentRow invoiceRow(const parser::VelloraDocument &document)
{
    PreviewStyleAttachmentRow row;
    // Without terms the row stays empty; sidebarEntries only asks for it when terms exist.
    if (!document.terms()) {
        return row;
    }
    const render::InvoiceTitle title = render::invoiceTitle(document.terms()->tree);
    row.name = title.numbered;
    if (!title.issueDate.isEmpty()) {
        row.detail << title.issueDate;
    }
    return row;
}

std::optional<preview::ContainedFile> containedFile(const parser::VelloraDocument &document,
                                                    std::size_t index)
{
    const std::optional<parser::DocumentContainer> &container = document.container();
    // Covers both a document that is not a PDF and an index past the last embedded file.
    if (!container || index >= container->files.size()) {
        return std::nullopt;
    }
    const parser::pdf::EmbeddedFile &file = container->files[index];
    std::optional<QByteArray> bytes;
    if (file.bytes) {
        // Unread bytes stay nullopt, which keeps them apart from a file that was read and is
        // empty.
        bytes = QByteArray(file.bytes->data(), static_cast<qsizetype>(file.bytes->size()));
    }
    return preview::ContainedFile{
        QString::fromStdString(file.name), embeddedFileMimeType(file),
        QString::fromStdString(file.description.value_or(std::string())).simplified(),
        std::move(bytes)};
}

std::vector<SidebarEntry> sidebarEntries(const parser::VelloraDocument &document,
                                         const QString &fileName)
{
    // The order of the pushes below is the sidebar's order, and initialSelection relies on it to
    // prefer the PDF, then the invoice.
    std::vector<SidebarEntry> entries;
    const std::optional<parser::DocumentContainer> &container = document.container();
    if (container) {
        // The PDF's own entry always has content; its size is that of the whole file read.
        entries.push_back(
            {SidebarItem::documentFile(),
             documentFileRow(fileName, static_cast<std::int64_t>(document.fileContents().size())),
             true});
    }
    // Needs both the model and its terms, since invoiceRow reads the title from the terms.
    if (document.ublInfo() && document.terms()) {
        entries.push_back({SidebarItem::invoice(), invoiceRow(document), true});
    }
    if (container) {
        for (std::size_t i = 0; i < container->files.size(); ++i) {
            // The flag is whether the bytes were read, so an unreadable embedded file is not the
            // initial selection while some other entry has content.
            entries.push_back({SidebarItem::embeddedFile(i), embeddedFileRow(container->files[i]),
                               container->files[i].bytes.has_value()});
        }
    }
    if (const model::UBLDocumentInfo *info = document.ublInfo()) {
        std::vector<SidebarEntry> attachments = attachmentEntries(info->attachments);
        entries.insert(entries.end(), std::make_move_iterator(attachments.begin()),
                       std::make_move_iterator(attachments.end()));
    }
    return entries;
}

InitialSelection initialSelection(const std::vector<SidebarEntry> &entries)
{
    if (entries.empty()) {
        return {std::nullopt, SidebarVisibility::detailOnly};
    }
    // For entries PDF, invoice, embedded file, the PDF is chosen; if no entry has content, the
    // first entry is still selected rather than none.
    const auto withContent = std::find_if(
        entries.begin(), entries.end(), [](const SidebarEntry &entry) { return entry.hasContent; });
    return {(withContent == entries.end() ? entries.front() : *withContent).item,
            SidebarVisibility::all};
}

const model::UBLAttachment *selectedAttachment(const std::optional<SidebarItem> &selection)
{
    return selection ? selection->attachmentValue() : nullptr;
}

bool isDownloadEnabled(const std::optional<SidebarItem> &selection)
{
    // The PDF and the invoice are always downloadable; anything else must be an attachment with
    // non-empty embedded data.
    if (selection && (selection->isDocumentFile() || selection->isInvoice())) {
        return true;
    }
    const model::UBLAttachment *attachment = selectedAttachment(selection);
    return attachment && attachment->embeddedData && !attachment->embeddedData->empty();
}

bool isDownloadEnabled(const std::optional<SidebarItem> &selection,
                       const parser::VelloraDocument &document)
{
    // Embedded files need the document to check their bytes; every other item is decided by the
    // overload above.
    if (const std::optional<std::size_t> index =
            selection ? selection->embeddedFileIndex() : std::nullopt) {
        const std::optional<parser::DocumentContainer> &container = document.container();
        // An index past the list, unread bytes and zero bytes each disable download.
        return container && *index < container->files.size() && container->files[*index].bytes &&
               !container->files[*index].bytes->empty();
    }
    return isDownloadEnabled(selection);
}

PlaceholderVariant placeholderVariant(const std::vector<SidebarEntry> &entries)
{
    // Any entry, not only an attachment, gives the select-an-item variant.
    return entries.empty() ? PlaceholderVariant::noAttachments : PlaceholderVariant::selectItem;
}

DetailPlaceholder detailPlaceholder(PlaceholderVariant variant)
{
    switch (variant) {
    case PlaceholderVariant::selectItem:
        return {QStringLiteral("doc.text"), QStringLiteral("Select an Item"),
                QStringLiteral("Choose an attachment or view from the sidebar")};
    // Falls through to the shared return below, which also serves a value outside the named
    // variants.
    case PlaceholderVariant::noAttachments:
        break;
    }
    return {
        QStringLiteral("paperclip"),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "attachments.no_attachments_title")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "attachments.no_attachments_description"))};
}

QString shortened(const QString &text, qsizetype longest)
{
    // Text that fits is returned as is; with longest 300, a 301-unit text keeps 299 units and
    // gains "…", 300 in all.
    if (text.size() <= longest) {
        return text;
    }
    // Never between the two halves of a surrogate pair.
    qsizetype cut = longest - 1;
    // If the last kept unit opens a surrogate pair it is dropped too, leaving one unit less; the
    // cut > 0 test keeps at() in range when longest is 1.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return text.left(cut) + QChar(0x2026);
}

std::optional<DamageNotice> damageNotice(const parser::VelloraDocument &document)
{
    // The PDF's error is also cut to 300 units, since it too can quote names from the file.
    if (const std::optional<parser::DocumentContainer> &container = document.container();
        container && container->damage) {
        return DamageNotice{
            ui::localized(QT_TRANSLATE_NOOP(
                "Localizable", "This PDF is damaged. Only the part that could be read is shown.")),
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "First error: %1"))
                .arg(shortened(QString::fromStdString(*container->damage), 300))};
    }
    if (!document.damage()) {
        return std::nullopt;
    }
    // The error quotes names from the file, which a hostile file makes as long as it likes.
    QString reason = shortened(QString::fromStdString(*document.damage()), 300);
    // The damage reads "line L, column C: the XML layer's wording", or "Document is empty":
    // where it is, and an empty text, in the user's language.
    static const QRegularExpression position(QStringLiteral("^line (\\d+), column (\\d+): "));
    // Compared after shortening; this 17-character text is never cut, so the match still holds.
    if (reason == QLatin1String("Document is empty")) {
        reason = ui::localized(QT_TRANSLATE_NOOP("Localizable", "Document is empty"));
    } else if (const QRegularExpressionMatch match = position.match(reason); match.hasMatch()) {
        reason = ui::localized(QT_TRANSLATE_NOOP("Localizable", "line %1, column %2: %3"))
                     .arg(match.captured(1), match.captured(2), reason.mid(match.capturedLength()));
    }
    return DamageNotice{
        ui::localized(QT_TRANSLATE_NOOP(
            "Localizable", "This file is damaged. Only the part that could be read is shown.")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "First error: %1")).arg(reason)};
}

bool isInspectorAvailable(const parser::VelloraDocument &document)
{
    return document.ublInfo() != nullptr;
}

bool isXmlSourceAvailable(const parser::VelloraDocument &document)
{
    // True for every document that is not a PDF, a new one included; a PDF needs an embedded
    // invoice name.
    return !document.container() || document.container()->embeddedName.has_value();
}

std::optional<ContainerNotice> containerNotice(const parser::VelloraDocument &document)
{
    const std::optional<parser::DocumentContainer> &container = document.container();
    // A PDF whose invoice was read shows the inspector instead, so it gets no notice.
    if (!container || document.ublInfo()) {
        return std::nullopt;
    }
    // This test must come before the next one: both lack an embedded name, and only damage decides
    // which notice applies.
    if (!container->embeddedName && container->damage) {
        // Not "none embedded": it may be in the part that could not be read.
        return ContainerNotice{
            ui::localized(QT_TRANSLATE_NOOP(
                "Localizable",
                "No e-invoice XML found in the part of this PDF that could be read")),
            ui::localized(QT_TRANSLATE_NOOP(
                "Localizable", "The PDF is shown as far as it can be; it gives no invoice data."))};
    }
    if (!container->embeddedName) {
        return ContainerNotice{
            ui::localized(
                QT_TRANSLATE_NOOP("Localizable", "No e-invoice XML embedded in this PDF")),
            ui::localized(QT_TRANSLATE_NOOP(
                "Localizable", "The PDF is shown as printed; it holds no invoice data."))};
    }
    // The outcome of the embedded file, as any XML file's.
    const model::UBLValidationResult::Invalid *failure =
        document.validationResult() ? document.validationResult()->failure() : nullptr;
    // The title is empty when the validation result names no failure; the name is cleaned before
    // it is cut to 120 units.
    return ContainerNotice{
        failure ? outcomeText(failure->kind) : QString(),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "Embedded invoice XML: %1"))
            .arg(shortened(
                preview::cleanedFileName(QString::fromStdString(*container->embeddedName)), 120))};
}

bool canExportInvoiceXml(const parser::VelloraDocument &document)
{
    return document.container() && document.container()->embeddedName.has_value();
}

QString exportedInvoiceXmlName(const parser::VelloraDocument &document)
{
    const std::optional<parser::DocumentContainer> &container = document.container();
    if (!container || !container->embeddedName) {
        // The same test as canExportInvoiceXml; without a name, a fixed one is returned.
        return QStringLiteral("invoice.xml");
    }
    // The attachment fuzzer checks that results of this function are non-empty, not "." or "..",
    // hold no slash, backslash or NUL, and are at most 255 UTF-8 bytes.
    return preview::suggestedFileName(QString::fromStdString(*container->embeddedName),
                                      QStringLiteral("application/xml"));
}

} // namespace vellora::app::content
