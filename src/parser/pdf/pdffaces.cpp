// SPDX-License-Identifier: MIT
#include "pdffaces.h"

#include "model/ascii.h"
#include "model/iban.h"

#include <algorithm>

namespace vellora::parser::pdf {

using model::Decimal;
using model::PdfFaceMismatch;

namespace {

using model::ascii::isCapital;
using model::ascii::isDigit;
using model::ascii::isLetterOrDigit;
using model::ascii::toUpper;

// The length of a separator an IBAN's or amount's groups may have at `at`, 0 when none:
// the ASCII ones given, a no-break space (U+00A0) or a narrow no-break space (U+202F).
std::size_t separatorAt(std::string_view text, std::size_t at, std::string_view ascii)
{
    if (at >= text.size()) {
        return 0;
    }
    // Checked first, so any byte in `ascii` counts as a one-byte separator before the multi-byte
    // no-break spaces are tried.
    if (ascii.find(text[at]) != std::string_view::npos) {
        return 1;
    }
    // substr clamps at the end of `text`, so a sequence cut short by the end of the text never
    // matches and gives 0.
    if (text.substr(at, 2) == "\xc2\xa0") {
        return 2;
    }
    if (text.substr(at, 3) == "\xe2\x80\xaf") {
        return 3;
    }
    return 0;
}

// Also true for empty text, since all_of holds on an empty range; pages of only white space
// therefore count as having no text.
bool isBlankText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

// Runs of white space (and no-break spaces) become one blank: the extractor breaks lines
// and spaces words its own way.
std::string collapsed(std::string_view text)
{
    std::string out;
    // A run of separators only sets `blank`; the one space is written before the next other
    // character, and never while `out` is empty, so leading and trailing runs vanish: "  RE-17 \n
    // A " becomes "RE-17 A".
    bool blank = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t nbsp = separatorAt(text, i, " \t\n\r\f\v");
        if (nbsp > 0) {
            blank = true;
            i += nbsp;
            continue;
        }
        if (blank && !out.empty()) {
            out += ' ';
        }
        blank = false;
        out += text[i++];
    }
    return out;
}

// A number of digit groups and separators read as an amount with two decimals, or nullopt.
std::optional<Decimal> readAmount(const std::vector<std::string> &groups,
                                  const std::vector<std::string> &separators)
{
    // The last separator, before exactly two digits, is the decimal one.
    if (groups.size() < 2 || groups.back().size() != 2) {
        return std::nullopt;
    }
    const std::string &decimal = separators.back();
    if (decimal != "." && decimal != ",") {
        return std::nullopt;
    }
    // The front group is only limited to three digits when thousands groups follow, so "1234,56"
    // with no middle groups reads as 1234.56.
    std::string digits = groups.front();
    // Example "1.234,56": groups {1, 234, 56}, separators {".", ","}; the decimal is ",", the
    // middle group 234 follows "." (same as the first separator, not the decimal), giving "1234"
    // and then 1234.56. "1234.567,89" fails because the front group has four digits.
    for (std::size_t i = 1; i + 1 < groups.size(); ++i) {
        // Thousands: one kind of separator, not the decimal one, groups of three.
        if (separators[i - 1] != separators.front() || separators[i - 1] == decimal ||
            groups[i].size() != 3 || groups.front().size() > 3) {
            return std::nullopt;
        }
        digits += groups[i];
    }
    return Decimal::fromString(digits + "." + groups.back());
}

} // namespace

std::vector<std::string> ibansInText(std::string_view text)
{
    std::vector<std::string> found;
    for (std::size_t start = 0; start + 4 <= text.size(); ++start) {
        // A candidate must begin a word, with two capitals then two digits; anything preceded by a
        // letter or digit is skipped, so the inner letters of a run already read are not retried.
        if ((start > 0 && isLetterOrDigit(text[start - 1])) || !isCapital(text[start]) ||
            !isCapital(text[start + 1]) || !isDigit(text[start + 2]) || !isDigit(text[start + 3])) {
            continue;
        }
        std::string compact;
        std::string longest;
        std::size_t at = start;
        // The inner loop may take one character past 34, which fails the length test and ends the
        // outer loop.
        while (at < text.size() && compact.size() <= 34) {
            while (at < text.size() && isLetterOrDigit(text[at]) && compact.size() <= 34) {
                compact += toUpper(text[at++]);
            }
            // The run is tested each time a group ends, and `compact` only grows, so a later pass
            // replaces an earlier one. For "DE89 3704 0044 0532 0130 00 COBADEFFXXX", when only
            // the 22-character run passes, that run is kept and the 33-character one with the BIC
            // is dropped.
            if (compact.size() >= 5 && compact.size() <= 34 && model::passesIbanCheck(compact)) {
                longest = compact;
            }
            // A separator counts only when a letter or digit follows it; a trailing hyphen or full
            // stop ends the run.
            const std::size_t separator = separatorAt(text, at, " -.");
            if (separator == 0 || at + separator >= text.size() ||
                !isLetterOrDigit(text[at + separator])) {
                break;
            }
            at += separator;
        }
        // Each IBAN is kept once, at its first place in the text.
        if (!longest.empty() && std::find(found.begin(), found.end(), longest) == found.end()) {
            found.push_back(longest);
        }
    }
    return found;
}

std::vector<Decimal> amountsInText(std::string_view text)
{
    std::vector<Decimal> found;
    std::size_t start = 0;
    while (start < text.size()) {
        // A number must start at a digit that does not continue a word or another number.
        if (!isDigit(text[start]) || (start > 0 && isLetterOrDigit(text[start - 1]))) {
            ++start;
            continue;
        }
        std::vector<std::string> groups;
        std::vector<std::string> separators;
        std::size_t at = start;
        while (true) {
            std::string group;
            while (at < text.size() && isDigit(text[at])) {
                group += text[at++];
            }
            groups.push_back(std::move(group));
            // Blanks are allowed between groups here; which groups belong to one amount is decided
            // in the loop below.
            const std::size_t separator = separatorAt(text, at, ".,' ");
            if (separator == 0 || at + separator >= text.size() || !isDigit(text[at + separator])) {
                break;
            }
            separators.emplace_back(text.substr(at, separator));
            at += separator;
        }
        // A blank may also stand between two numbers: every run that starts after one is
        // read too ("Nr. 12 1.234,56" holds 1.234,56).
        for (std::size_t first = 0; first < groups.size(); ++first) {
            if (first > 0 && separators[first - 1] != " " && separators[first - 1].size() == 1) {
                continue;
            }
            const std::vector<std::string> g(groups.begin() + static_cast<long>(first),
                                             groups.end());
            const std::vector<std::string> s(separators.begin() + static_cast<long>(first),
                                             separators.end());
            if (std::optional<Decimal> amount = readAmount(g, s)) {
                found.push_back(*amount);
            }
        }
        // At least one digit was read, so `at` is past `start` and the scan always moves on.
        start = at;
    }
    return found;
}

model::PdfFaceCheck compareFaces(const std::vector<std::string> &pages,
                                 const model::UBLDocumentInfo &info,
                                 const model::PaymentDetails &details)
{
    model::PdfFaceCheck check;
    std::string text;
    // Joining with '\n' puts a break between pages: newline is no separator for IBAN or amount
    // groups, so neither can run across two pages.
    for (const std::string &page : pages) {
        text += page;
        text += '\n';
    }
    check.pagesHaveText = !isBlankText(text);
    if (!check.pagesHaveText) {
        return check;
    }

    // The accounts the data names: the payee's, and the buyer's that a direct debit takes.
    std::vector<std::string> known;
    for (const model::UBLPaymentMeans &means : info.paymentMeans) {
        if (means.payeeFinancialAccount && means.payeeFinancialAccount->id) {
            known.push_back(model::compactIban(*means.payeeFinancialAccount->id));
        }
    }
    if (details.debitedAccount) {
        known.push_back(model::compactIban(*details.debitedAccount));
    }
    // The expected value reported with each IBAN mismatch: the first known account that passes the
    // check, payee accounts before the debited one; empty when none passes.
    const auto payee = std::find_if(known.begin(), known.end(), [](const std::string &iban) {
        return model::passesIbanCheck(iban);
    });
    // Data without any account (a MINIMUM profile) leaves the pages' accounts unchecked.
    for (const std::string &shown :
         known.empty() ? std::vector<std::string>() : ibansInText(text)) {
        // Both sides are compact, upper-cased forms, so spacing differences between the page and
        // the data never count as a mismatch.
        if (std::find(known.begin(), known.end(), shown) == known.end()) {
            check.mismatches.push_back({PdfFaceMismatch::Field::iban, shown,
                                        payee != known.end() ? *payee : std::string()});
        }
    }

    // Both sides are collapsed so that line breaks and spacing in the extracted text do not hide
    // the number; an empty document ID is not checked.
    const std::string page = collapsed(text);
    const std::string number = collapsed(info.documentID);
    if (!number.empty() && page.find(number) == std::string::npos) {
        check.mismatches.push_back(
            {PdfFaceMismatch::Field::invoiceNumber, std::nullopt, info.documentID});
    }

    if (info.monetaryTotal && info.monetaryTotal->payableAmount) {
        const Decimal &due = *info.monetaryTotal->payableAmount;
        const std::string dueText = due.toPlainString();
        // amountsInText reads no signs, so a negative total is looked for by its magnitude:
        // -119.00 is sought as 119.00, while the mismatch reports "-119.00".
        const Decimal magnitude =
            *Decimal::fromString(due.isNegative() ? dueText.substr(1) : dueText);
        const std::vector<Decimal> shown = amountsInText(text);
        if (std::find(shown.begin(), shown.end(), magnitude) == shown.end()) {
            check.mismatches.push_back({PdfFaceMismatch::Field::amountDue, std::nullopt, dueText});
        }
    }
    return check;
}

} // namespace vellora::parser::pdf
