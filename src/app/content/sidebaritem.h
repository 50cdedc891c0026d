// SPDX-License-Identifier: MIT
// The selection value of a document window's sidebar.
#pragma once

#include "app/content/attachmentrow.h"
#include "model/ublattachment.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vellora::app::content {

// One entry the sidebar can select: an attachment of the document, the opened file itself (a
// Factur-X or ZUGFeRD PDF, which carries the invoice), a file that PDF embeds, or its XML
// source. No row of the
// sidebar produces the XML source item; with it selected the detail area behaves as with no
// selection. It stays a selection value all the same, with its fixed identity "rawXML" and
// hash: the selection is set from outside the sidebar too (ContentView's public setter), and
// the XML source is shown by its own action, not by a row.
class SidebarItem
{
public:
    struct RawXML
    {
        bool operator==(const RawXML &) const = default;
    };

    struct DocumentFile
    {
        bool operator==(const DocumentFile &) const = default;
    };

    // A file the opened PDF embeds: its position in the document's list of them.
    struct EmbeddedFile
    {
        std::size_t index = 0;
        bool operator==(const EmbeddedFile &) const = default;
    };

    // The invoice itself, as the rendering shows it.
    struct Invoice
    {
        bool operator==(const Invoice &) const = default;
    };

    static SidebarItem attachment(model::UBLAttachment attachment)
    {
        return SidebarItem(std::move(attachment));
    }
    static SidebarItem rawXML() { return SidebarItem(RawXML{}); }
    static SidebarItem documentFile() { return SidebarItem(DocumentFile{}); }
    static SidebarItem embeddedFile(std::size_t index) { return SidebarItem(EmbeddedFile{index}); }
    static SidebarItem invoice() { return SidebarItem(Invoice{}); }

    // The attachment of an attachment item, nullptr for the other kinds.
    const model::UBLAttachment *attachmentValue() const
    {
        return std::get_if<model::UBLAttachment>(&m_value);
    }
    bool isRawXML() const { return std::holds_alternative<RawXML>(m_value); }
    bool isDocumentFile() const { return std::holds_alternative<DocumentFile>(m_value); }
    // The position of an embedded file item, nullopt for the other kinds.
    std::optional<std::size_t> embeddedFileIndex() const
    {
        const auto *file = std::get_if<EmbeddedFile>(&m_value);
        return file ? std::optional(file->index) : std::nullopt;
    }
    bool isInvoice() const { return std::holds_alternative<Invoice>(m_value); }

    // "attachment-" and the attachment's id in canonical upper-case form, "documentFile",
    // "embeddedFile-" and the file's position, "invoice", or "rawXML".
    std::string id() const;

    // Attachments compare by the attachment rule (id, documentID, filename, mimeType,
    // embeddedData); two XML source items are equal, and so are two document file items and
    // two invoice items; embedded file items are equal by position; items of different kinds
    // never are.
    friend bool operator==(const SidebarItem &, const SidebarItem &) = default;

private:
    explicit SidebarItem(
        std::variant<model::UBLAttachment, RawXML, DocumentFile, EmbeddedFile, Invoice> value)
        : m_value(std::move(value))
    {}

    std::variant<model::UBLAttachment, RawXML, DocumentFile, EmbeddedFile, Invoice> m_value;
};

// One row of the sidebar: the item it selects and the texts it shows.
struct SidebarEntry
{
    SidebarItem item;
    PreviewStyleAttachmentRow row;
    // Whether the row has bytes to show and save; a reference to a document held elsewhere
    // has not, and is never selected first.
    bool hasContent = true;

    bool operator==(const SidebarEntry &) const = default;
};

// The entries of attachments, in their order.
std::vector<SidebarEntry> attachmentEntries(const std::vector<model::UBLAttachment> &attachments);

} // namespace vellora::app::content

// The kind first (0 attachment, 1 XML source, 2 document file, 3 embedded file, 4 invoice),
// then the attachment's own hash or the file's position.
template <>
struct std::hash<vellora::app::content::SidebarItem>
{
    std::size_t operator()(const vellora::app::content::SidebarItem &item) const noexcept;
};
