// SPDX-License-Identifier: MIT
#include "date.h"

#include "ascii.h"

#include <cstdio>

namespace vellora::model {

namespace {

// True only when `count` characters from `position` exist and each is an ASCII digit. A range
// running past the end gives false, so callers can test before they index.
bool digitsAt(std::string_view text, std::size_t position, std::size_t count)
{
    if (position + count > text.size()) {
        return false;
    }
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// Does no checking, so callers run digitsAt on the same range first. For "2024-03-01" at position
// 5 with count 2, the value goes 0, then 0, then 3.
int number(std::string_view text, std::size_t position, std::size_t count)
{
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "Z", "+hh:mm" or "-hh:mm" filling the whole text.
bool isZone(std::string_view text)
{
    if (text == "Z") {
        return true;
    }
    // Hours sit at offsets 1–2 and minutes at 4–5. "+14:00" passes, while "+15:00" and "+01:60"
    // fail. Short-circuiting means number() runs only after digitsAt has passed.
    return text.size() == 6 && (text[0] == '+' || text[0] == '-') && digitsAt(text, 1, 2) &&
           text[3] == ':' && digitsAt(text, 4, 2) && number(text, 1, 2) <= 14 &&
           number(text, 4, 2) <= 59;
}

// "Thh:mm", "Thh:mm:ss" or "Thh:mm:ss.fff…", optionally followed by a zone.
bool isTimeAndZone(std::string_view text)
{
    // digitsAt(text, 1, 2) already fails on texts shorter than 3, and the size check then guards
    // text[3] and the minutes. Hour 24 is accepted, so "T24:00" passes.
    if (text.empty() || text[0] != 'T' || !digitsAt(text, 1, 2) || text.size() < 6 ||
        text[3] != ':' || !digitsAt(text, 4, 2) || number(text, 1, 2) > 24 ||
        number(text, 4, 2) > 59) {
        return false;
    }
    std::size_t i = 6;
    if (i < text.size() && text[i] == ':') {
        // Seconds up to 60 are accepted. A fraction is only looked for after seconds, so
        // "T10:00.5" falls through to isZone(".5") and fails.
        if (!digitsAt(text, i + 1, 2) || number(text, i + 1, 2) > 60) {
            return false;
        }
        i += 3;
        if (i < text.size() && text[i] == '.') {
            std::size_t fractionStart = ++i;
            while (i < text.size() && ascii::isDigit(text[i])) {
                ++i;
            }
            // A full stop with no digits after it, as in "T10:00:00.", is rejected.
            if (i == fractionStart) {
                return false;
            }
        }
    }
    // What is left must be empty or a zone, so "T10:00:00Z" and "T10:00+01:00" pass.
    return i == text.size() || isZone(text.substr(i));
}

} // namespace

std::optional<Date> Date::fromYearMonthDay(int year, unsigned month, unsigned day)
{
    // std::chrono::year holds far wider values than the model accepts, so the range is checked
    // first.
    if (year < 0 || year > 9999) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                                          std::chrono::day{day}};
    // ok() rejects month 0 or 13 and days past the month's end, e.g. 2023-02-29.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return Date(ymd);
}

std::optional<Date> Date::fromIsoText(std::string_view text)
{
    // The first check fails on texts under four characters, and the size check guards the indexing
    // that follows.
    if (!digitsAt(text, 0, 4) || text.size() < 10 || text[4] != '-' || !digitsAt(text, 5, 2) ||
        text[7] != '-' || !digitsAt(text, 8, 2)) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(10);
    // The rest may be a zone alone or a time with an optional zone. Trailing text of any other
    // kind, even a space, rejects the whole text.
    if (!rest.empty() && !isZone(rest) && !isTimeAndZone(rest)) {
        return std::nullopt;
    }
    return fromYearMonthDay(number(text, 0, 4), static_cast<unsigned>(number(text, 5, 2)),
                            static_cast<unsigned>(number(text, 8, 2)));
}

std::optional<Date> Date::addingDays(std::int64_t days) const
{
    // Ten thousand years are fewer than four million days: anything beyond cannot land inside.
    constexpr std::int64_t span = 4'000'000;
    // Only keeps the chrono arithmetic small. The real bound is fromYearMonthDay, so 9999-12-31
    // plus one day gives 10000-01-01 and then nullopt.
    if (days < -span || days > span) {
        return std::nullopt;
    }
    const std::chrono::year_month_day later{std::chrono::sys_days(m_ymd) + std::chrono::days(days)};
    return fromYearMonthDay(static_cast<int>(later.year()), static_cast<unsigned>(later.month()),
                            static_cast<unsigned>(later.day()));
}

std::string Date::toIsoString() const
{
    // Years 0–9999 and two-digit month and day need at most 10 characters plus the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year(), month(), day());
    return buffer;
}

std::int64_t Date::secondsSinceEpoch() const
{
    const std::chrono::sys_days days{m_ymd};
    // sys_days counts from 1970-01-01, so 1970-01-02 gives 86400, and earlier days give negative
    // values.
    return std::chrono::duration_cast<std::chrono::seconds>(days.time_since_epoch()).count();
}

} // namespace vellora::model
