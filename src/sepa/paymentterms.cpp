// SPDX-License-Identifier: MIT
#include "paymentterms.h"

#include "model/ascii.h"
#include "model/number.h"

#include <algorithm>

namespace vellora::sepa {

using model::Decimal;
using model::Number;

namespace {

constexpr std::string_view entryMark = "#SKONTO#";

using model::ascii::isDigit;

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), model::ascii::toUpper);
    return out;
}

// How often `mark` (capitals) stands in `text`, whatever the case of the text.
std::size_t countIgnoringCase(std::string_view text, std::string_view mark)
{
    const std::string upper = asciiUpper(text);
    std::size_t count = 0;
    for (std::size_t at = upper.find(mark); at != std::string::npos;
         at = upper.find(mark, at + mark.size())) {
        ++count;
    }
    return count;
}

// A reader of one entry from the start of a line.
class EntryReader
{
public:
    // With `anyDecimals`, a number may have any count of decimals or none: the reader then
    // tells a line that is right but for its decimals.
    EntryReader(std::string_view line, bool anyDecimals) : m_line(line), m_anyDecimals(anyDecimals)
    {}

    // The entry and the count of characters it takes; nullopt when the line does not start
    // with one.
    std::optional<std::pair<DiscountTerm, std::size_t>> read()
    {
        DiscountTerm term;
        if (!literal("#SKONTO#TAGE=")) {
            return std::nullopt;
        }
        const std::optional<std::string_view> days = digits();
        if (!days || days->size() > 9) {
            return std::nullopt;
        }
        term.days = static_cast<std::uint32_t>(std::stoul(std::string(*days)));
        if (!literal("#PROZENT=")) {
            return std::nullopt;
        }
        const std::optional<Decimal> percent = amount();
        if (!percent || !literal("#")) {
            return std::nullopt;
        }
        term.percent = *percent;
        if (literal("BASISBETRAG=")) {
            const std::optional<Decimal> base = amount();
            if (!base || !literal("#")) {
                return std::nullopt;
            }
            term.baseAmount = base;
        }
        return std::pair(term, m_at);
    }

private:
    bool literal(std::string_view text)
    {
        if (m_line.substr(m_at, text.size()) != text) {
            return false;
        }
        m_at += text.size();
        return true;
    }

    std::optional<std::string_view> digits()
    {
        const std::size_t start = m_at;
        while (m_at < m_line.size() && isDigit(m_line[m_at])) {
            ++m_at;
        }
        if (m_at == start) {
            return std::nullopt;
        }
        return m_line.substr(start, m_at - start);
    }

    // Digits, a full stop and two digits (any count with anyDecimals).
    std::optional<Decimal> amount()
    {
        const std::size_t start = m_at;
        if (!digits()) {
            return std::nullopt;
        }
        if (literal(".")) {
            const std::optional<std::string_view> decimals = digits();
            if (!decimals || (!m_anyDecimals && decimals->size() != 2)) {
                return std::nullopt;
            }
        } else if (!m_anyDecimals) {
            return std::nullopt;
        }
        return Decimal::fromString(m_line.substr(start, m_at - start));
    }

    std::string_view m_line;
    bool m_anyDecimals;
    std::size_t m_at = 0;
};

// Whether one of the entry's keywords stands in the line in another case than capitals.
bool hasKeywordInOtherCase(std::string_view line)
{
    const std::string upper = asciiUpper(line);
    for (std::string_view keyword : {"#SKONTO#", "TAGE=", "PROZENT=", "BASISBETRAG="}) {
        for (std::size_t at = upper.find(keyword); at != std::string::npos;
             at = upper.find(keyword, at + 1)) {
            if (line.substr(at, keyword.size()) != keyword) {
                return true;
            }
        }
    }
    return false;
}

// The first fault of a line that holds "#SKONTO#" in some case and is not a whole entry.
DiscountTermFault faultOf(std::string_view line)
{
    if (countIgnoringCase(line, entryMark) > 1) {
        return DiscountTermFault::twoEntriesOnOneLine;
    }
    if (hasKeywordInOtherCase(line)) {
        return DiscountTermFault::notUpperCase;
    }
    if (const auto entry = EntryReader(line, false).read()) {
        const std::string_view rest = line.substr(entry->second);
        const bool blanksOnly = rest.find_first_not_of(" \t") == std::string_view::npos;
        return blanksOnly ? DiscountTermFault::blank : DiscountTermFault::textAfterEnd;
    }
    if (line.find_first_of(" \t") != std::string_view::npos) {
        return DiscountTermFault::blank;
    }
    if (line.find(',') != std::string_view::npos) {
        return DiscountTermFault::decimalComma;
    }
    if (line.find("BASISBETRAG=-") != std::string_view::npos) {
        return DiscountTermFault::negativeBaseAmount;
    }
    if (const auto entry = EntryReader(line, true).read(); entry && entry->second == line.size()) {
        return DiscountTermFault::notTwoDecimals;
    }
    return DiscountTermFault::malformed;
}

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The decimal of a rule-engine number, read back from its canonical text.
std::optional<Decimal> toDecimal(const Number &number)
{
    return Decimal::fromString(number.toString());
}

std::optional<Number> toNumber(const Decimal &decimal)
{
    // Invoices write amounts of a few dozen digits; a longer plain text does not fit anyway.
    if (decimal.exponent() > 40 || decimal.exponent() < -40) {
        return std::nullopt;
    }
    return Number::parseDecimal(decimal.toPlainString());
}

// The whole number of cents `cents` as a decimal with two decimals ("1250" is "12.50").
std::optional<Decimal> fromCents(const Number &cents)
{
    std::string digits = cents.toString();
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) {
        digits.erase(0, 1);
    }
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    digits.insert(digits.size() - 2, ".");
    return Decimal::fromString((negative ? "-" : "") + digits);
}

} // namespace

std::vector<PaymentTermsPart> readPaymentTerms(std::string_view text)
{
    std::vector<PaymentTermsPart> parts;
    // The lines of the free text being collected, up to its last line that is not blank.
    std::vector<std::string_view> freeLines;
    std::size_t freeLinesKept = 0;
    const auto endFreeText = [&] {
        std::string joined;
        for (std::size_t i = 0; i < freeLinesKept; ++i) {
            joined += (i > 0 ? "\n" : "") + std::string(freeLines[i]);
        }
        if (!joined.empty()) {
            parts.push_back({std::move(joined), std::nullopt, std::nullopt});
        }
        freeLines.clear();
        freeLinesKept = 0;
    };

    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        std::string_view line = text.substr(start, lastLine ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        start = lastLine ? text.size() + 1 : end + 1;

        if (countIgnoringCase(line, entryMark) == 0) {
            // Free text keeps its inner blank lines but none at its ends.
            if (freeLines.empty() && isBlank(line)) {
                continue;
            }
            freeLines.push_back(line);
            if (!isBlank(line)) {
                freeLinesKept = freeLines.size();
            }
            continue;
        }
        endFreeText();
        PaymentTermsPart part{std::string(line), std::nullopt, std::nullopt};
        const auto entry = EntryReader(line, false).read();
        if (entry && entry->second == line.size()) {
            if (lastLine) {
                part.fault = DiscountTermFault::noLineBreakAfter;
            } else {
                part.discount = entry->first;
            }
        } else {
            part.fault = faultOf(line);
        }
        parts.push_back(std::move(part));
    }
    endFreeText();
    return parts;
}

std::optional<DiscountOption> discountOption(const DiscountTerm &term, const Decimal &amountDue,
                                             const std::optional<model::Date> &issueDate)
{
    const std::optional<Number> due = toNumber(amountDue);
    const std::optional<Number> base = toNumber(term.baseAmount.value_or(amountDue));
    const std::optional<Number> percent = toNumber(term.percent);
    if (!due || !base || !percent) {
        return std::nullopt;
    }
    // base × percent / 100 in euros is base × percent in cents, rounded half away from zero.
    const std::optional<Number> product = Number::multiply(*base, *percent);
    if (!product) {
        return std::nullopt;
    }
    const Number cents = product->sign() < 0 ? product->abs().round().negate() : product->round();
    const std::optional<Decimal> discount = fromCents(cents);
    const std::optional<Number> discountNumber = discount ? toNumber(*discount) : std::nullopt;
    const std::optional<Number> rest =
        discountNumber ? Number::subtract(*due, *discountNumber) : std::nullopt;
    const std::optional<Decimal> amountToPay = rest ? toDecimal(*rest) : std::nullopt;
    if (!amountToPay) {
        return std::nullopt;
    }
    DiscountOption option{term, std::nullopt, *discount, *amountToPay};
    if (issueDate) {
        option.payBy = issueDate->addingDays(term.days);
    }
    return option;
}

} // namespace vellora::sepa
