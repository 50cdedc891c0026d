// SPDX-License-Identifier: MIT
// Items made, and atomic values read from their lexical forms, printed, and cast from one
// type to another.
#include "model/xmlspace.h"
#include "values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vellora::rules {

using model::isXmlSpace;
using model::normalizeSpace;
using model::trimXmlSpace;

Item Item::ofNode(std::uint32_t element)
{
    Item item;
    item.type = ItemType::node;
    item.element = element;
    return item;
}

ItemText ItemText::copyOf(std::string_view text)
{
    ItemText made;
    // Texts up to inPlace bytes live inside the item itself, with their length in byte 30, so they
    // need no allocation and no reference count.
    if (text.size() <= inPlace) {
        if (!text.empty()) { // an empty view may have no data at all
            std::memcpy(made.m_bytes, text.data(), text.size());
        }
        made.m_bytes[30] = static_cast<char>(text.size());
        return made;
    }
    // The shared and viewed forms keep the length in 32 bits, so a longer text cannot be held and
    // throws std::length_error.
    if (text.size() > UINT32_MAX) {
        throw std::length_error("a text of 4 GB or more");
    }
    const auto size = static_cast<std::uint32_t>(text.size());
    // One allocation holds the Shared header (reference count starting at 1, then the size) and,
    // right after it, the text's bytes, which shared->data() points at. releaseShared frees it as
    // one block.
    void *memory = ::operator new(sizeof(Shared) + size);
    auto *shared = ::new (memory) Shared{{1}, size};
    std::memcpy(shared->data(), text.data(), size);
    made.setReference(shared->data(), size, shared, Kind::shared);
    return made;
}

ItemText ItemText::viewOf(std::string_view text)
{
    // A text short enough to sit in place is copied as usual, and so is one too long for 32 bits,
    // which then throws in copyOf.
    if (text.size() <= inPlace || text.size() > UINT32_MAX) {
        return copyOf(text); // as cheap as a view, and the item then holds it
    }
    ItemText made;
    // Only the pointer and length are kept, with no owner, so the viewed bytes must outlive this
    // text and every item copied from it.
    made.setReference(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, Kind::view);
    return made;
}

void Item::releaseShared(ItemText::Shared *shared) noexcept
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // acq_rel orders the other holders' reads before the block is destroyed and freed.
    if (shared->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        shared->~Shared();
        ::operator delete(static_cast<void *>(shared));
    }
}

Item Item::ofString(std::string_view text, ItemType type)
{
    Item item;
    item.type = type;
    item.text = ItemText::copyOf(text);
    return item;
}

Item Item::ofView(std::string_view text, ItemType type)
{
    Item item;
    item.type = type;
    // Unlike ofString, a text longer than inPlace is referenced, not copied, so the caller keeps
    // its bytes alive for as long as the item lives.
    item.text = ItemText::viewOf(text);
    return item;
}

Item Item::ofBoolean(bool value)
{
    Item item;
    item.type = ItemType::boolean;
    item.truth = value;
    return item;
}

Item Item::ofNumber(Number value, ItemType type)
{
    Item item;
    item.type = type;
    item.number = value;
    return item;
}

Item Item::ofDouble(double value)
{
    Item item;
    item.type = ItemType::dbl;
    item.real = value;
    return item;
}
// xs:double's lexical form: a decimal with an optional exponent, or INF, -INF, NaN.
std::optional<double> parseDouble(std::string_view text)
{
    // Surrounding XML whitespace is ignored, but the special forms must match exactly: inf, +INF
    // and nan fail the character check below.
    text = trimXmlSpace(text);
    if (text == "INF") {
        return std::numeric_limits<double>::infinity();
    }
    if (text == "-INF") {
        return -std::numeric_limits<double>::infinity();
    }
    if (text == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Only digits, the point, exponent letters and signs may appear. from_chars alone would also
    // take spellings such as inf and nan.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return std::nullopt;
    }
    // std::from_chars does not accept a leading plus, so it is dropped here. A second sign after
    // it, as in +-1, is then rejected.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    // The whole text must be consumed. For example, 1.2.3 parses as 1.2 and is then rejected for
    // the rest.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string doubleToString(double value)
{
    // The canonical xs:double forms: NaN, INF and -INF, with a negative zero kept as -0.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    const double magnitude = std::fabs(value);
    // Between 1e-6 and 1e6 the value is printed as a decimal whenever Number::fromDouble gives a
    // number. Larger, smaller or unconverted values take the scientific form below.
    if (magnitude >= 1e-6 && magnitude < 1e6) {
        if (const std::optional<Number> exact = Number::fromDouble(value)) {
            return exact->toString();
        }
    }
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, end);
    // "1.5e+07" → "1.5E7", "1e+07" → "1.0E7"
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    int exponent = std::stoi(text.substr(e + 1));
    // A mantissa without a point, such as 1 from 1e-07, gets .0 appended, so 1e-7 prints as
    // 1.0E-7.
    if (mantissa.find('.') == std::string::npos) {
        mantissa += ".0";
    }
    return mantissa + "E" + std::to_string(exponent);
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before. For 1970-01-01: y is 1969, era 4, year of era 369, day
    // of year 306, day of era 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    // Floor division, so that negative years also fall into 400-year eras of 146097 days each.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // In the shifted year March is month 0 and February month 11. (153 × month + 2) / 5 gives the
    // days before that month: 0 for March, 31 for April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// xs:date's lexical form: [-]YYYY-MM-DD with an optional time zone (Z or ±hh:mm). The
// instant is the start of the day in that zone; a date without one is taken as UTC.
std::optional<std::int64_t> parseDate(std::string_view text)
{
    text = trimXmlSpace(text);
    bool negative = false;
    // A leading minus marks a year before year 1. It is removed before the digits are read and
    // applied to the year after.
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t dash = text.find('-');
    // The year needs at least four digits before the first dash, and MM-DD must follow it, since
    // dash + 6 is the length up to the end of the day.
    if (dash == std::string_view::npos || dash < 4 || text.size() < dash + 6) {
        return std::nullopt;
    }
    // Reads a run of decimal digits with no sign. It gives up past a billion, so the year and the
    // minutes derived from it cannot overflow.
    auto digits = [](std::string_view part, std::int64_t &out) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        out = 0;
        for (const char c : part) {
            out = out * 10 + (c - '0');
            if (out > 1'000'000'000) {
                return false;
            }
        }
        return true;
    };
    std::int64_t year = 0, month = 0, day = 0;
    // A year longer than four digits may not start with 0, so 02024 fails while 2024 and 12024
    // pass. The month and the day must be two digits each, with a dash between them.
    if (!digits(text.substr(0, dash), year) || (dash > 4 && text[0] == '0') ||
        text[dash + 3] != '-' || !digits(text.substr(dash + 1, 2), month) ||
        !digits(text.substr(dash + 4, 2), day)) {
        return std::nullopt;
    }
    if (negative) {
        year = -year;
    }
    // There is no year 0. February's length follows the leap rule, and every other month's length
    // comes from the table.
    if (year == 0 || month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > lengths[month - 1] + (month == 2 && leap ? 1 : 0)) {
        return std::nullopt;
    }
    // Whatever follows the day is the time zone: nothing, Z, or ±hh:mm with at most 14 hours in
    // total.
    std::string_view zone = text.substr(dash + 6);
    std::int64_t offset = 0;
    if (zone == "Z") {
        offset = 0;
    } else if (!zone.empty()) {
        std::int64_t hours = 0, minutes = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
            !digits(zone.substr(1, 2), hours) || !digits(zone.substr(4, 2), minutes) ||
            minutes > 59 || hours * 60 + minutes > 14 * 60) {
            return std::nullopt;
        }
        offset = (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    }
    // The result is in minutes since 1970-01-01T00:00Z at the day's start in its zone.
    // 2024-01-01+01:00 starts 60 minutes before 2024-01-01Z, which is why the offset is
    // subtracted.
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 1440 -
           offset;
}
} // namespace

const char *typeName(ItemType type)
{
    switch (type) {
    case ItemType::node:
        return "node";
    case ItemType::untyped:
        return "xs:untypedAtomic";
    case ItemType::string:
        return "xs:string";
    case ItemType::boolean:
        return "xs:boolean";
    case ItemType::integer:
        return "xs:integer";
    case ItemType::decimal:
        return "xs:decimal";
    case ItemType::dbl:
        return "xs:double";
    case ItemType::date:
        return "xs:date";
    }
    // Reached only for a value that is none of the listed enumerators.
    return "?";
}

std::string stringOf(const Item &item)
{
    switch (item.type) {
    case ItemType::untyped:
    case ItemType::string:
        return item.text;
    case ItemType::boolean:
        return item.truth ? "true" : "false";
    case ItemType::integer:
    case ItemType::decimal:
        return item.number.toString();
    case ItemType::dbl:
        return doubleToString(item.real);
    case ItemType::date: {
        // Only for messages: dates are compared, not printed, by the rules.
        return std::to_string(item.minutes / 1440);
    }
    case ItemType::node:
        break;
    }
    // A node item gives an empty string here.
    return {};
}
Item castTo(const Item &item, std::string_view type)
{
    const bool textual = item.type == ItemType::untyped || item.type == ItemType::string;
    if (type == "xs:string") {
        if (textual) {
            Item same = item; // the same text, shared or viewed as it is
            same.type = ItemType::string;
            return same;
        }
        return Item::ofString(stringOf(item));
    }
    if (type == "xs:decimal" || type == "xs:integer") {
        const ItemType target = type == "xs:decimal" ? ItemType::decimal : ItemType::integer;
        if (textual) {
            const std::optional<Number> number = target == ItemType::decimal
                                                     ? Number::parseDecimal(item.text)
                                                     : Number::parseInteger(item.text);
            if (!number) {
                // FORG0001 is the XPath error for a lexical form that the target type does not
                // accept.
                fail("FORG0001",
                     "'" + std::string(item.text) + "' is not a valid " + std::string(type));
            }
            return Item::ofNumber(*number, target);
        }
        if (item.type == ItemType::boolean) {
            return Item::ofNumber(Number::integer(item.truth ? 1 : 0), target);
        }
        if (item.type == ItemType::integer || item.type == ItemType::decimal) {
            if (target == ItemType::decimal) {
                return Item::ofNumber(item.number, target);
            }
            // To an integer: the fraction is cut off, towards zero.
            return Item::ofNumber(
                item.number.sign() < 0 ? item.number.ceiling() : item.number.floor(), target);
        }
        if (item.type == ItemType::dbl) {
            // When Number::fromDouble gives nothing, the cast fails with FOCA0002. Otherwise a
            // cast to integer drops the fraction towards zero, as for decimals.
            std::optional<Number> number = Number::fromDouble(item.real);
            if (!number) {
                fail("FOCA0002",
                     "cannot cast " + doubleToString(item.real) + " to " + std::string(type));
            }
            if (target == ItemType::integer) {
                number = number->sign() < 0 ? number->ceiling() : number->floor();
            }
            return Item::ofNumber(*number, target);
        }
    }
    if (type == "xs:double") {
        if (textual) {
            const std::optional<double> value = parseDouble(item.text);
            if (!value) {
                fail("FORG0001", "'" + std::string(item.text) + "' is not a valid xs:double");
            }
            return Item::ofDouble(*value);
        }
        if (item.type == ItemType::boolean) {
            return Item::ofDouble(item.truth ? 1 : 0);
        }
        if (item.isNumeric()) {
            return Item::ofDouble(toDouble(item));
        }
    }
    if (type == "xs:boolean") {
        if (textual) {
            // Surrounding XML whitespace is ignored, and only the four forms true, false, 1 and 0
            // are accepted.
            const std::string_view text = trimXmlSpace(item.text);
            if (text == "true" || text == "1") {
                return Item::ofBoolean(true);
            }
            if (text == "false" || text == "0") {
                return Item::ofBoolean(false);
            }
            fail("FORG0001", "'" + std::string(item.text) + "' is not a valid xs:boolean");
        }
        if (item.type == ItemType::boolean) {
            return item;
        }
        if (item.isNumeric()) {
            // For a double, 0, -0 and NaN are false. For an integer or a decimal, only zero is
            // false.
            return Item::ofBoolean(item.type == ItemType::dbl
                                       ? !(item.real == 0 || std::isnan(item.real))
                                       : !item.number.isZero());
        }
    }
    if (type == "xs:date") {
        // Only text or a date can become a date; a number or boolean falls through to XPTY0004.
        if (textual) {
            const std::optional<std::int64_t> minutes = parseDate(item.text);
            if (!minutes) {
                fail("FORG0001", "'" + std::string(item.text) + "' is not a valid xs:date");
            }
            Item date;
            date.type = ItemType::date;
            date.minutes = *minutes;
            return date;
        }
        if (item.type == ItemType::date) {
            return item;
        }
    }
    // Every pair of types not handled above ends here, including any target name other than the
    // five tested.
    fail("XPTY0004",
         std::string("cannot cast ") + typeName(item.type) + " to " + std::string(type));
}

} // namespace vellora::rules
