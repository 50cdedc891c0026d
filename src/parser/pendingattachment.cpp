// SPDX-License-Identifier: MIT
#include "pendingattachment.h"

#include "primitives.h"

namespace vellora::parser {

std::vector<model::UBLAttachment> copyAttachments(std::vector<PendingAttachment> pending)
{
    std::vector<model::UBLAttachment> attachments;
    attachments.reserve(pending.size());
    for (PendingAttachment &entry : pending) {
        // The Base64 text as written: only the ends are trimmed, its line breaks stay.
        if (entry.content) {
            entry.attachment.embeddedData = trimmedText(*entry.content);
        }
        attachments.push_back(std::move(entry.attachment));
    }
    return attachments;
}

std::vector<model::UBLAttachment> takeAttachments(std::vector<PendingAttachment> pending,
                                                  XmlDocument &tree)
{
    // All copies come first, since a copied element's text may include an element whose
    // text is moved.
    for (PendingAttachment &entry : pending) {
        if (entry.content && !tree.canTakeText(*entry.content)) {
            entry.attachment.embeddedData = trimmedText(*entry.content);
            entry.content.reset();
        }
    }
    std::vector<model::UBLAttachment> attachments;
    attachments.reserve(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        PendingAttachment &entry = pending[i];
        if (entry.content) {
            entry.attachment.embeddedData = tree.takeTrimmedText(*entry.content);
            for (std::size_t j = i + 1; j < pending.size(); ++j) {
                if (pending[j].content == entry.content) {
                    pending[j].attachment.embeddedData = entry.attachment.embeddedData;
                    pending[j].content.reset();
                }
            }
        }
        attachments.push_back(std::move(entry.attachment));
    }
    return attachments;
}

} // namespace vellora::parser
