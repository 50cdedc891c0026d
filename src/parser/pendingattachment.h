// SPDX-License-Identifier: MIT
// Attachments read but for their embedded contents, and how those contents leave the tree:
// the same for every reader.
#pragma once

#include "xmldocument.h"

#include "model/ublattachment.h"

#include <optional>
#include <vector>

namespace vellora::parser {

// An attachment read but for its embedded content, which is still in the tree: `content`
// is the element whose trimmed text becomes embeddedData (nullopt for an external one).
struct PendingAttachment
{
    model::UBLAttachment attachment;
    std::optional<XmlNode> content;
};

// The attachments, each with its content's trimmed text copied out of the tree, which is
// not changed.
std::vector<model::UBLAttachment> copyAttachments(std::vector<PendingAttachment> pending);

// The attachments, each with its content's trimmed text taken out of `tree` (the document of
// their nodes) once nothing else reads it: a text that is one piece of its own is moved, any
// other is copied. An element that two attachments share is moved once and shared. The
// contents read as empty afterwards.
std::vector<model::UBLAttachment> takeAttachments(std::vector<PendingAttachment> pending,
                                                  XmlDocument &tree);

} // namespace vellora::parser
