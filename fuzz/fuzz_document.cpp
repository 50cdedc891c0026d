// SPDX-License-Identifier: MIT
// Fuzzes the road of an opened file: the UTF-8 check, the pre-check, the parser and its
// extractors, then the SEPA derivation and its payload; and the check of a text read in
// pieces against the check of the whole.
#include "parser/velloradocument.h"
#include "sepa/paymentblock.h"
#include "sepa/sepaqrcodeservice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

// A file is checked piece by piece as it is read: in pieces of any size, the check must
// find what it finds in the whole text.
void checkInPieces(std::string_view text)
{
    using vellora::parser::TextCheck;
    const TextCheck whole = TextCheck::of(text);
    const std::size_t piece = text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 97;
    TextCheck pieces;
    for (std::size_t end = piece; end < text.size(); end += piece) {
        pieces.advance(text.substr(0, end), false);
    }
    pieces.advance(text, true);
    if (pieces.invalidUtf8At() != whole.invalidUtf8At() ||
        (!whole.invalidUtf8At() && (pieces.holdsNul() != whole.holdsNul() ||
                                    pieces.declaresEntities() != whole.declaresEntities()))) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using vellora::parser::VelloraDocument;
    checkInPieces(std::string_view(reinterpret_cast<const char *>(data), size));
    VelloraDocument::ReadResult read =
        VelloraDocument::fromBytes(std::string(reinterpret_cast<const char *>(data), size));
    auto *document = std::get_if<VelloraDocument>(&read);
    if (!document) {
        return 0;
    }
    if (const vellora::model::UBLDocumentInfo *info = document->ublInfo()) {
        const vellora::sepa::SEPAQRCodeService service;
        const vellora::model::PaymentDetails &details = document->paymentDetails();
        if (const auto payment = service.makePaymentInfo(*info, details)) {
            const std::string payload = payment->payloadText();
            (void)payload;
        }
        (void)service.missingPaymentInfo(*info, details);
        // The payment block reads the terms' cash discounts and works out their amounts.
        (void)vellora::sepa::paymentBlock(*info, details);
        (void)vellora::sepa::SEPAQRCodeService::paymentReference(*info);
    }
    // The whole parse as a caller without a document sees it.
    (void)document->parser().parse(document->text());
    return 0;
}
