// SPDX-License-Identifier: MIT
#include "ublattachment.h"

#include "hash.h"
#include "text.h"

namespace vellora::model {

// Uses the count the text's maker recorded, otherwise counts grapheme clusters now. Base64 carries
// 3 bytes in 4 characters, so 100 characters give 75.
std::optional<std::int64_t> UBLAttachment::estimatedSize() const
{
    if (!embeddedData) {
        return std::nullopt;
    }
    // × 0.75, truncated toward zero, in whole numbers.
    const std::optional<std::size_t> known = embeddedData->knownCharacterCount();
    const std::size_t characters = known ? *known : characterCount(*embeddedData);
    return static_cast<std::int64_t>(characters * 3 / 4);
}

} // namespace vellora::model

// Never reads the Base64 text. The order of the calls matters because hashCombine is not symmetric
// in its steps.
std::size_t std::hash<vellora::model::UBLAttachment>::operator()(
    const vellora::model::UBLAttachment &attachment) const noexcept
{
    using vellora::model::hashCombine;
    std::size_t seed = 0;
    hashCombine(seed, attachment.id);
    hashCombine(seed, attachment.documentID);
    hashCombine(seed, attachment.filename);
    hashCombine(seed, attachment.mimeType);
    return seed;
}
