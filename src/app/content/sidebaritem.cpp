// SPDX-License-Identifier: MIT
#include "app/content/sidebaritem.h"

#include "model/hash.h"

namespace vellora::app::content {

std::string SidebarItem::id() const
{
    // Kinds are tested in a fixed order: attachment, embedded file, invoice, then the opened
    // document file, with anything else being the raw XML; an embedded file with index 2 gives
    // "embeddedFile-2".
    if (const model::UBLAttachment *attachment = attachmentValue()) {
        return "attachment-" + attachment->id.toString();
    }
    if (const std::optional<std::size_t> index = embeddedFileIndex()) {
        return "embeddedFile-" + std::to_string(*index);
    }
    if (isInvoice()) {
        return "invoice";
    }
    return isDocumentFile() ? "documentFile" : "rawXML";
}

std::vector<SidebarEntry> attachmentEntries(const std::vector<model::UBLAttachment> &attachments)
{
    std::vector<SidebarEntry> entries;
    entries.reserve(attachments.size());
    for (const model::UBLAttachment &attachment : attachments) {
        entries.push_back({SidebarItem::attachment(attachment),
                           PreviewStyleAttachmentRow::of(attachment),
                           attachment.embeddedData && !attachment.embeddedData->empty()});
    }
    return entries;
}

} // namespace vellora::app::content

std::size_t std::hash<vellora::app::content::SidebarItem>::operator()(
    const vellora::app::content::SidebarItem &item) const noexcept
{
    // A fixed tag per kind goes in first (0 attachment, 3 embedded file, 4 invoice, 2 document
    // file, 1 raw XML), then the attachment or index, so kinds without a payload still hash apart.
    std::size_t seed = 0;
    if (const vellora::model::UBLAttachment *attachment = item.attachmentValue()) {
        vellora::model::hashCombine(seed, 0);
        vellora::model::hashCombine(seed, *attachment);
    } else if (const std::optional<std::size_t> index = item.embeddedFileIndex()) {
        vellora::model::hashCombine(seed, 3);
        vellora::model::hashCombine(seed, *index);
    } else {
        vellora::model::hashCombine(seed, item.isInvoice() ? 4 : item.isDocumentFile() ? 2 : 1);
    }
    return seed;
}
