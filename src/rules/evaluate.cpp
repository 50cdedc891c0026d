// SPDX-License-Identifier: MIT
// Evaluates Expr trees over a Tree with XPath 2.0's typing rules.
#include "expr.h"
#include "xmlspace.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace vellora::rules {

struct Evaluator::Context
{
    const Item *item = nullptr; // nullptr: no context item
    std::size_t position = 1;
    std::size_t size = 1;
    // In-scope variables, innermost last.
    std::vector<std::pair<const std::string *, const Sequence *>> *variables = nullptr;
};

namespace {

using Context = Evaluator::Context;

[[noreturn]] void fail(std::string code, std::string message)
{
    throw EvaluationError{std::move(code), std::move(message)};
}

std::size_t codePoints(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string upperCase(const std::string &text)
{
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out = text;
        for (char &c : out) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return out;
    }
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string lowerCase(const std::string &text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

// xs:double's lexical form: a decimal with an optional exponent, or INF, -INF, NaN.
std::optional<double> parseDouble(std::string_view text)
{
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
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return std::nullopt;
    }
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
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string doubleToString(double value)
{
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
    if (mantissa.find('.') == std::string::npos) {
        mantissa += ".0";
    }
    return mantissa + "E" + std::to_string(exponent);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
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
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash < 4 || text.size() < dash + 6) {
        return std::nullopt;
    }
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
    if (!digits(text.substr(0, dash), year) || (dash > 4 && text[0] == '0') ||
        text[dash + 3] != '-' || !digits(text.substr(dash + 1, 2), month) ||
        !digits(text.substr(dash + 4, 2), day)) {
        return std::nullopt;
    }
    if (negative) {
        year = -year;
    }
    if (year == 0 || month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > lengths[month - 1] + (month == 2 && leap ? 1 : 0)) {
        return std::nullopt;
    }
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
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 1440 -
           offset;
}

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
    return {};
}

double toDouble(const Item &item)
{
    return item.type == ItemType::dbl ? item.real : item.number.toDouble();
}

Item castTo(const Item &item, std::string_view type)
{
    const bool textual = item.type == ItemType::untyped || item.type == ItemType::string;
    if (type == "xs:string") {
        return Item::ofString(stringOf(item));
    }
    if (type == "xs:decimal" || type == "xs:integer") {
        const ItemType target = type == "xs:decimal" ? ItemType::decimal : ItemType::integer;
        if (textual) {
            const std::optional<Number> number = target == ItemType::decimal
                                                     ? Number::parseDecimal(item.text)
                                                     : Number::parseInteger(item.text);
            if (!number) {
                fail("FORG0001", "'" + item.text + "' is not a valid " + std::string(type));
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
                fail("FORG0001", "'" + item.text + "' is not a valid xs:double");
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
            const std::string_view text = trimXmlSpace(item.text);
            if (text == "true" || text == "1") {
                return Item::ofBoolean(true);
            }
            if (text == "false" || text == "0") {
                return Item::ofBoolean(false);
            }
            fail("FORG0001", "'" + item.text + "' is not a valid xs:boolean");
        }
        if (item.type == ItemType::boolean) {
            return item;
        }
        if (item.isNumeric()) {
            return Item::ofBoolean(item.type == ItemType::dbl
                                       ? !(item.real == 0 || std::isnan(item.real))
                                       : !item.number.isZero());
        }
    }
    if (type == "xs:date") {
        if (textual) {
            const std::optional<std::int64_t> minutes = parseDate(item.text);
            if (!minutes) {
                fail("FORG0001", "'" + item.text + "' is not a valid xs:date");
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
    fail("XPTY0004",
         std::string("cannot cast ") + typeName(item.type) + " to " + std::string(type));
}

// -1, 0, 1; or 2 when unordered (NaN).
int compareNumbers(const Item &a, const Item &b)
{
    if (a.type == ItemType::dbl || b.type == ItemType::dbl) {
        const double x = toDouble(a);
        const double y = toDouble(b);
        if (std::isnan(x) || std::isnan(y)) {
            return 2;
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compare(a.number, b.number);
}

bool holds(Op op, int order)
{
    if (order == 2) {
        return op == Op::ne || op == Op::vne;
    }
    switch (op) {
    case Op::eq:
    case Op::veq:
        return order == 0;
    case Op::ne:
    case Op::vne:
        return order != 0;
    case Op::lt:
    case Op::vlt:
        return order < 0;
    case Op::le:
    case Op::vle:
        return order <= 0;
    case Op::gt:
    case Op::vgt:
        return order > 0;
    case Op::ge:
    case Op::vge:
        return order >= 0;
    default:
        return false;
    }
}

// Compares two atomic values already brought to comparable types.
bool compareAtomic(Op op, const Item &a, const Item &b)
{
    const bool aText = a.type == ItemType::string || a.type == ItemType::untyped;
    const bool bText = b.type == ItemType::string || b.type == ItemType::untyped;
    if (aText && bText) {
        const int order = a.text.compare(b.text);
        return holds(op, order < 0 ? -1 : (order > 0 ? 1 : 0));
    }
    if (a.isNumeric() && b.isNumeric()) {
        return holds(op, compareNumbers(a, b));
    }
    if (a.type == ItemType::boolean && b.type == ItemType::boolean) {
        return holds(op, a.truth == b.truth ? 0 : (a.truth ? 1 : -1));
    }
    if (a.type == ItemType::date && b.type == ItemType::date) {
        return holds(op, a.minutes < b.minutes ? -1 : (a.minutes > b.minutes ? 1 : 0));
    }
    fail("XPTY0004",
         std::string("cannot compare ") + typeName(a.type) + " with " + typeName(b.type));
}

// A general comparison of one pair: an untyped value takes the other's type (a double when
// the other is a number, a string when the other is untyped too).
bool comparePair(Op op, const Item &a, const Item &b)
{
    if (a.type == ItemType::untyped && b.type != ItemType::untyped) {
        if (b.isNumeric()) {
            return compareAtomic(op, castTo(a, "xs:double"), b);
        }
        if (b.type == ItemType::string) {
            return compareAtomic(op, a, b);
        }
        if (b.type == ItemType::boolean) {
            return compareAtomic(op, castTo(a, "xs:boolean"), b);
        }
        if (b.type == ItemType::date) {
            return compareAtomic(op, castTo(a, "xs:date"), b);
        }
    }
    if (b.type == ItemType::untyped && a.type != ItemType::untyped) {
        return comparePair(op == Op::lt   ? Op::gt
                           : op == Op::gt ? Op::lt
                           : op == Op::le ? Op::ge
                           : op == Op::ge ? Op::le
                                          : op,
                           b, a);
    }
    return compareAtomic(op, a, b);
}

Op generalOf(Op op)
{
    switch (op) {
    case Op::veq:
        return Op::eq;
    case Op::vne:
        return Op::ne;
    case Op::vlt:
        return Op::lt;
    case Op::vle:
        return Op::le;
    case Op::vgt:
        return Op::gt;
    case Op::vge:
        return Op::ge;
    default:
        return op;
    }
}

Item arithmetic(Op op, Item a, Item b)
{
    if (a.type == ItemType::untyped) {
        a = castTo(a, "xs:double");
    }
    if (b.type == ItemType::untyped) {
        b = castTo(b, "xs:double");
    }
    if (!a.isNumeric() || !b.isNumeric()) {
        fail("XPTY0004",
             std::string("arithmetic on ") + typeName(a.type) + " and " + typeName(b.type));
    }
    if (a.type == ItemType::dbl || b.type == ItemType::dbl) {
        const double x = toDouble(a);
        const double y = toDouble(b);
        switch (op) {
        case Op::add:
            return Item::ofDouble(x + y);
        case Op::subtract:
            return Item::ofDouble(x - y);
        case Op::multiply:
            return Item::ofDouble(x * y);
        case Op::divide:
            return Item::ofDouble(x / y);
        case Op::modulo:
            return Item::ofDouble(std::fmod(x, y));
        case Op::idivide:
            if (y == 0 || std::isnan(x) || std::isnan(y) || std::isinf(x)) {
                fail("FOAR0002",
                     "integer division of " + doubleToString(x) + " by " + doubleToString(y));
            }
            return Item::ofNumber(*Number::fromDouble(std::trunc(x / y)), ItemType::integer);
        default:
            break;
        }
    }
    const bool integers = a.type == ItemType::integer && b.type == ItemType::integer;
    const ItemType type = integers ? ItemType::integer : ItemType::decimal;
    std::optional<Number> result;
    switch (op) {
    case Op::add:
        result = Number::add(a.number, b.number);
        break;
    case Op::subtract:
        result = Number::subtract(a.number, b.number);
        break;
    case Op::multiply:
        result = Number::multiply(a.number, b.number);
        break;
    case Op::divide:
    case Op::idivide:
    case Op::modulo:
        if (b.number.isZero()) {
            fail("FOAR0001", "division by zero");
        }
        result = Number::divide(a.number, b.number);
        if (result && op == Op::idivide) {
            return Item::ofNumber(result->sign() < 0 ? result->ceiling() : result->floor(),
                                  ItemType::integer);
        }
        if (result && op == Op::modulo) {
            const Number whole = result->sign() < 0 ? result->ceiling() : result->floor();
            const std::optional<Number> product = Number::multiply(whole, b.number);
            result = product ? Number::subtract(a.number, *product) : std::nullopt;
            return result ? Item::ofNumber(*result, type)
                          : (fail("FOAR0002", "number too large"), Item());
        }
        if (result) {
            return Item::ofNumber(*result, ItemType::decimal);
        }
        break;
    default:
        break;
    }
    if (!result) {
        fail("FOAR0002", "the result of " + a.number.toString() + " and " + b.number.toString() +
                             " is beyond the exact range");
    }
    return Item::ofNumber(*result, type);
}

} // namespace

bool effectiveBoolean(const Sequence &sequence)
{
    if (sequence.empty()) {
        return false;
    }
    const Item &first = sequence.front();
    if (first.isNode()) {
        return true;
    }
    if (sequence.size() > 1) {
        fail("FORG0006", "the truth of a sequence of several values");
    }
    switch (first.type) {
    case ItemType::boolean:
        return first.truth;
    case ItemType::string:
    case ItemType::untyped:
        return !first.text.empty();
    case ItemType::integer:
    case ItemType::decimal:
        return !first.number.isZero();
    case ItemType::dbl:
        return !(first.real == 0 || std::isnan(first.real));
    default:
        fail("FORG0006", std::string("the truth of a ") + typeName(first.type));
    }
}

struct EvaluatorAccess
{
    static Item atomize(const Tree &tree, const Item &item)
    {
        if (!item.isNode()) {
            return item;
        }
        if (item.attribute) {
            return Item::ofString(attributeValue(item.attribute), ItemType::untyped);
        }
        return Item::ofString(tree.stringValue(item.element), ItemType::untyped);
    }

    static Sequence atomizeAll(const Tree &tree, Sequence sequence)
    {
        for (Item &item : sequence) {
            if (item.isNode()) {
                item = atomize(tree, item);
            }
        }
        return sequence;
    }

    // The one value of an argument; nullopt for an empty sequence.
    static std::optional<Item> single(const Tree &tree, const Sequence &sequence,
                                      std::string_view what)
    {
        if (sequence.empty()) {
            return std::nullopt;
        }
        if (sequence.size() > 1) {
            fail("XPTY0004", "a sequence of " + std::to_string(sequence.size()) +
                                 " values where one is allowed (" + std::string(what) + ")");
        }
        return atomize(tree, sequence.front());
    }

    static std::string stringArgument(const Tree &tree, const Sequence &sequence,
                                      std::string_view what)
    {
        const std::optional<Item> item = single(tree, sequence, what);
        return item ? stringOf(*item) : std::string();
    }

    static bool attributeMatches(const Expr &step, const xmlAttr *attribute)
    {
        if (step.anyNode) {
            return true;
        }
        const std::string_view uri =
            attribute->ns ? reinterpret_cast<const char *>(attribute->ns->href) : "";
        if (!step.anyNamespace && uri != step.namespaceUri) {
            return false;
        }
        return step.anyName ||
               reinterpret_cast<const char *>(attribute->name) == std::string_view(step.localName);
    }
};

namespace {

using Access = EvaluatorAccess;

void sortNodes(Sequence &nodes)
{
    // Mostly already in order, and without duplicates: then there is nothing to do.
    bool ordered = true;
    for (std::size_t i = 1; i < nodes.size() && ordered; ++i) {
        ordered = nodes[i - 1].order() < nodes[i].order();
    }
    if (ordered) {
        return;
    }
    std::sort(nodes.begin(), nodes.end(),
              [](const Item &a, const Item &b) { return a.order() < b.order(); });
    nodes.erase(std::unique(nodes.begin(), nodes.end(),
                            [](const Item &a, const Item &b) { return a.order() == b.order(); }),
                nodes.end());
}

} // namespace

bool Evaluator::nameMatches(const Expr &step, std::uint32_t element)
{
    if (step.anyNode) {
        return true;
    }
    if (element == Tree::document) {
        return false;
    }
    if (step.anyName && step.anyNamespace) {
        return true;
    }
    if (step.stepIndex >= m_tests.size()) {
        m_tests.resize(step.stepIndex + 1);
    }
    ResolvedTest &test = m_tests[step.stepIndex];
    if (!test.resolved) {
        test.resolved = true;
        if (step.anyName) {
            test.ns = m_tree.namespaceId(step.namespaceUri).value_or(Tree::noId);
        } else {
            test.name = m_tree.nameId(step.namespaceUri, step.localName).value_or(Tree::noId);
        }
    }
    const Tree::Element &e = m_tree[element];
    return step.anyName ? e.ns == test.ns && test.ns != Tree::noId
                        : e.name == test.name && test.name != Tree::noId;
}

const std::vector<std::uint32_t> &Evaluator::elementsNamed(const Expr &step)
{
    static const std::vector<std::uint32_t> none;
    if (step.anyNode || step.anyName) {
        // Rare: listed by a walk, once per step.
        const auto found = m_named.find(&step);
        if (found != m_named.end()) {
            return found->second;
        }
        std::vector<std::uint32_t> &elements = m_named[&step];
        for (std::uint32_t i = 1; i < m_tree.size(); ++i) {
            if (nameMatches(step, i)) {
                elements.push_back(i);
            }
        }
        return elements;
    }
    if (m_byName.empty()) {
        // Every element by its name, in document order: one walk for all names.
        std::uint32_t names = 0;
        for (std::uint32_t i = 1; i < m_tree.size(); ++i) {
            names = std::max(names, m_tree[i].name + 1);
        }
        m_byName.resize(names);
        for (std::uint32_t i = 1; i < m_tree.size(); ++i) {
            m_byName[m_tree[i].name].push_back(i);
        }
    }
    nameMatches(step, Tree::document + 1); // resolves the step's name
    const std::uint32_t id = m_tests[step.stepIndex].name;
    return id < m_byName.size() ? m_byName[id] : none;
}

namespace {

// The nodes of an axis step from one context node, in document order, before predicates.
void axisNodes(Evaluator &evaluator, const Expr &step, const Item &context, Sequence &out)
{
    const Tree &tree = evaluator.tree();
    if (context.attribute) {
        // An attribute has a parent and ancestors, and is its own self.
        if (step.axis == Axis::parent || step.axis == Axis::ancestor) {
            std::uint32_t at = context.element;
            for (;;) {
                if (evaluator.nameMatches(step, at)) {
                    out.push_back(Item::ofNode(at));
                }
                if (step.axis == Axis::parent || at == Tree::document) {
                    break;
                }
                at = tree[at].parent;
            }
            if (step.axis == Axis::ancestor) {
                std::reverse(out.end() - static_cast<std::ptrdiff_t>(out.size()), out.end());
            }
        } else if (step.axis == Axis::self && step.anyNode) {
            out.push_back(context);
        }
        return;
    }
    const std::uint32_t node = context.element;
    switch (step.axis) {
    case Axis::child:
        // Below an element with many descendants (the invoice's root, with a line per
        // child), the elements of the name are found in the name's list instead.
        if (tree[node].end - node > 64 && !step.anyName && !step.anyNode) {
            const std::vector<std::uint32_t> &named = evaluator.elementsNamed(step);
            for (auto at = std::upper_bound(named.begin(), named.end(), node);
                 at != named.end() && *at < tree[node].end; ++at) {
                if (tree[*at].parent == node) {
                    out.push_back(Item::ofNode(*at));
                }
            }
            break;
        }
        for (std::uint32_t child = node + 1; child < tree[node].end; child = tree[child].end) {
            if (evaluator.nameMatches(step, child)) {
                out.push_back(Item::ofNode(child));
            }
        }
        break;
    case Axis::descendant:
    case Axis::descendantOrSelf:
        for (std::uint32_t at = step.axis == Axis::descendant ? node + 1 : node;
             at < tree[node].end; ++at) {
            if (evaluator.nameMatches(step, at) || (at == node && step.anyNode)) {
                out.push_back(Item::ofNode(at));
            }
        }
        break;
    case Axis::parent:
        if (node != Tree::document && evaluator.nameMatches(step, tree[node].parent)) {
            out.push_back(Item::ofNode(tree[node].parent));
        }
        break;
    case Axis::ancestor: {
        const std::size_t first = out.size();
        for (std::uint32_t at = node; at != Tree::document;) {
            at = tree[at].parent;
            if (evaluator.nameMatches(step, at)) {
                out.push_back(Item::ofNode(at));
            }
        }
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        break;
    }
    case Axis::self:
        if (evaluator.nameMatches(step, node)) {
            out.push_back(Item::ofNode(node));
        }
        break;
    case Axis::preceding: {
        // Every element before this one that is not one of its ancestors.
        std::uint32_t at = node;
        std::vector<std::uint32_t> chain;
        while (at != Tree::document) {
            at = tree[at].parent;
            chain.push_back(at);
        }
        for (std::uint32_t i = 1; i < node; ++i) {
            if (std::find(chain.begin(), chain.end(), i) != chain.end()) {
                continue;
            }
            if (evaluator.nameMatches(step, i)) {
                out.push_back(Item::ofNode(i));
            }
        }
        break;
    }
    case Axis::attribute: {
        if (node == Tree::document) {
            break;
        }
        std::uint32_t ordinal = 0;
        for (const xmlAttr *attribute = tree[node].node->properties; attribute;
             attribute = attribute->next) {
            ++ordinal;
            if (Access::attributeMatches(step, attribute)) {
                Item item = Item::ofNode(node);
                item.attribute = attribute;
                item.attributeOrdinal = ordinal;
                out.push_back(std::move(item));
            }
        }
        break;
    }
    }
}

} // namespace

const Sequence &Evaluator::attributes()
{
    if (!m_attributesListed) {
        m_attributesListed = true;
        for (std::uint32_t i = 1; i < m_tree.size(); ++i) {
            std::uint32_t ordinal = 0;
            for (const xmlAttr *attribute = m_tree[i].node->properties; attribute;
                 attribute = attribute->next) {
                Item item = Item::ofNode(i);
                item.attribute = attribute;
                item.attributeOrdinal = ++ordinal;
                m_attributes.push_back(std::move(item));
            }
        }
    }
    return m_attributes;
}

std::optional<std::uint32_t> Evaluator::keptFrom(const Expr &path, const Context &context) const
{
    if (path.kind != Expr::Kind::path || path.prefixKeys.empty()) {
        return std::nullopt;
    }
    if (path.children.front()->kind == Expr::Kind::root) {
        return 0;
    }
    // A relative path's values are kept only from an element with a large subtree (the
    // invoice's root, where most of the rules that look far start): from any other, a path
    // is rarely asked twice.
    if (context.item && context.item->isNode() && !context.item->attribute &&
        m_tree[context.item->element].end - context.item->element > 256) {
        return context.item->element;
    }
    return std::nullopt;
}

const Sequence *Evaluator::kept(const Expr &expr, const Context &context)
{
    const Expr *path = &expr;
    while (path->kind == Expr::Kind::sequence && path->children.size() == 1) {
        path = path->children.front().get();
    }
    const std::optional<std::uint32_t> from = keptFrom(*path, context);
    if (!from || path->prefixKeys.back() == 0) {
        return nullptr;
    }
    const std::uint64_t key = (std::uint64_t{path->prefixKeys.back()} << 32) | *from;
    auto found = m_memo.find(key);
    if (found == m_memo.end()) {
        (void)eval(*path, context); // keeps the value on the way
        found = m_memo.find(key);
    }
    return found != m_memo.end() ? &found->second : nullptr;
}

bool Evaluator::truth(const Expr &expr, const Context &context)
{
    if (const Sequence *value = kept(expr, context)) {
        return effectiveBoolean(*value);
    }
    return effectiveBoolean(eval(expr, context));
}

namespace {

// The steps of `expr` when it is a child or attribute step, or a parenthesised union of
// child steps, none with a predicate that may be a position; else nothing.
std::vector<const Expr *> childAlternatives(const Expr &expr)
{
    auto plain = [](const Expr &step) {
        return step.kind == Expr::Kind::step && !step.anyNode &&
               std::none_of(step.positional.begin(), step.positional.end(),
                            [](bool p) { return p; });
    };
    if (plain(expr) && (expr.axis == Axis::child || expr.axis == Axis::attribute)) {
        return {&expr};
    }
    if (expr.kind != Expr::Kind::sequence || expr.children.size() != 1) {
        return {};
    }
    std::vector<const Expr *> steps;
    std::vector<const Expr *> open{expr.children.front().get()};
    while (!open.empty()) {
        const Expr *part = open.back();
        open.pop_back();
        if (part->kind == Expr::Kind::binary && part->op == Op::unionOp) {
            open.push_back(part->children[1].get());
            open.push_back(part->children[0].get());
        } else if (plain(*part) && part->axis == Axis::child) {
            steps.push_back(part);
        } else {
            return {};
        }
    }
    return steps.size() > 1 ? steps : std::vector<const Expr *>{};
}

} // namespace

Sequence Evaluator::evaluate(const XPath &xpath, std::uint32_t element, const Variables &bound)
{
    const Item item = Item::ofNode(element);
    std::vector<std::pair<const std::string *, const Sequence *>> variables;
    for (const auto &[name, value] : bound) {
        variables.emplace_back(&name, &value);
    }
    Context context{&item, 1, 1, &variables};
    return eval(xpath.expression(), context);
}

bool Evaluator::test(const XPath &xpath, std::uint32_t element, const Variables &bound)
{
    const Item item = Item::ofNode(element);
    std::vector<std::pair<const std::string *, const Sequence *>> variables;
    for (const auto &[name, value] : bound) {
        variables.emplace_back(&name, &value);
    }
    Context context{&item, 1, 1, &variables};
    return truth(xpath.expression(), context);
}

namespace {

// Applies predicates children[from..] of `owner` to `items`.
Sequence applyPredicates(Evaluator &evaluator, const Expr &owner, std::size_t from, Sequence items,
                         const Context &outer)
{
    for (std::size_t p = from; p < owner.children.size(); ++p) {
        const Expr &predicate = *owner.children[p];
        Sequence kept;
        const std::size_t size = items.size();
        for (std::size_t i = 0; i < size; ++i) {
            Context context{&items[i], i + 1, size, outer.variables};
            const Sequence value = evaluator.eval(predicate, context);
            bool keep;
            if (owner.positional[p] && value.size() == 1 && value.front().isNumeric()) {
                const Item &number = value.front();
                keep = number.type == ItemType::dbl
                           ? number.real == static_cast<double>(i + 1)
                           : number.number == Number::integer(static_cast<long long>(i + 1));
            } else {
                keep = effectiveBoolean(value);
            }
            if (keep) {
                kept.push_back(std::move(items[i]));
            }
        }
        items = std::move(kept);
    }
    return items;
}

const Sequence *lookup(const Context &context, const std::string &name)
{
    if (context.variables) {
        for (auto it = context.variables->rbegin(); it != context.variables->rend(); ++it) {
            if (*it->first == name) {
                return it->second;
            }
        }
    }
    fail("XPST0008", "unknown variable $" + name);
}

} // namespace

Sequence Evaluator::eval(const Expr &expr, const Context &context)
{
    const Tree &tree = m_tree;
    switch (expr.kind) {
    case Expr::Kind::literal:
        return {expr.value};
    case Expr::Kind::variable:
        return *lookup(context, expr.name);
    case Expr::Kind::contextItem:
        if (!context.item) {
            fail("XPDY0002", "no context item");
        }
        return {*context.item};
    case Expr::Kind::root:
        return {Item::ofNode(Tree::document)};
    case Expr::Kind::sequence: {
        if (expr.children.size() == 1) {
            return eval(*expr.children.front(), context);
        }
        Sequence all;
        for (const auto &child : expr.children) {
            Sequence part = eval(*child, context);
            all.insert(all.end(), std::make_move_iterator(part.begin()),
                       std::make_move_iterator(part.end()));
        }
        return all;
    }
    case Expr::Kind::filter: {
        Sequence items = eval(*expr.children.front(), context);
        return applyPredicates(*this, expr, 1, std::move(items), context);
    }
    case Expr::Kind::step: {
        if (!context.item || !context.item->isNode()) {
            fail("XPTY0020", "a path step from a value that is not a node");
        }
        Sequence nodes;
        axisNodes(*this, expr, *context.item, nodes);
        if (expr.children.empty()) {
            return nodes;
        }
        return applyPredicates(*this, expr, 0, std::move(nodes), context);
    }
    case Expr::Kind::path: {
        Sequence current;
        std::size_t next = 1;
        const Expr &start = *expr.children.front();
        // A relative path's prefixes are kept only from an element with a large subtree
        // (the invoice's root, where most of the rules that look far start): from any
        // other, a path is rarely asked twice.
        const std::optional<std::uint32_t> keptFor = keptFrom(expr, context);
        const bool memo = keptFor.has_value();
        const std::uint32_t from = keptFor.value_or(0);
        auto keyOf = [&](std::size_t k) {
            return (std::uint64_t{expr.prefixKeys[k]} << 32) | from;
        };
        bool known = false;
        // The longest prefix whose value is known for this document.
        for (std::size_t k = memo ? expr.prefixKeys.size() : 0; k-- > 0;) {
            if (expr.prefixKeys[k] == 0) {
                continue;
            }
            const auto found = m_memo.find(keyOf(k));
            if (found != m_memo.end()) {
                if (k + 1 == expr.children.size()) {
                    return found->second;
                }
                current = found->second;
                next = k + 1;
                known = true;
                break;
            }
        }
        if (known) {
            // The steps after the known prefix follow below.
        } else if (start.kind == Expr::Kind::root && expr.children.size() > 2 &&
                   expr.children[1]->axis == Axis::descendantOrSelf && expr.children[1]->anyNode &&
                   expr.children[1]->children.empty() &&
                   expr.children[2]->kind == Expr::Kind::step &&
                   expr.children[2]->axis == Axis::child && !expr.children[2]->anyNode) {
            // "//name" from the document node: the elements of that name, listed once.
            const Expr &step = *expr.children[2];
            for (const std::uint32_t element : elementsNamed(step)) {
                current.push_back(Item::ofNode(element));
            }
            if (!step.children.empty()) {
                // Predicates are positions among siblings, so each node is filtered on its
                // own parent's children: only conditions are supported this way.
                bool positional = false;
                for (const bool p : step.positional) {
                    positional = positional || p;
                }
                if (positional) {
                    current.clear();
                    Sequence parents;
                    axisNodes(*this, *expr.children[1], Item::ofNode(Tree::document), parents);
                    for (const Item &parent : parents) {
                        Context inner{&parent, 1, 1, context.variables};
                        Sequence part = eval(step, inner);
                        current.insert(current.end(), part.begin(), part.end());
                    }
                    sortNodes(current);
                } else {
                    current = applyPredicates(*this, step, 0, std::move(current), context);
                }
            }
            next = 3;
        } else if (start.kind == Expr::Kind::step) {
            current = eval(start, context);
        } else {
            current = eval(start, context);
        }
        auto remember = [&](std::size_t k) {
            if (memo && k < expr.prefixKeys.size() && expr.prefixKeys[k] != 0) {
                m_memo.emplace(keyOf(k), current);
            }
        };
        remember(next - 1);
        for (; next < expr.children.size(); ++next) {
            const Expr &step = *expr.children[next];
            // "//name" or "//@name" below the nodes so far: one walk over each subtree,
            // without listing every node of it first.
            std::vector<const Expr *> alternatives;
            if (step.kind == Expr::Kind::step && step.axis == Axis::descendantOrSelf &&
                step.anyNode && step.children.empty() && next + 1 < expr.children.size()) {
                alternatives = childAlternatives(*expr.children[next + 1]);
            }
            if (alternatives.size() > 1) {
                // "//(a | b)": each descendant that is an a or a b, in document order.
                Sequence result;
                for (const Item &from : current) {
                    if (!from.isNode()) {
                        fail("XPTY0019", "a path step from a value that is not a node");
                    }
                    if (from.attribute) {
                        continue;
                    }
                    for (std::uint32_t at = from.element + 1; at < tree[from.element].end; ++at) {
                        for (const Expr *alternative : alternatives) {
                            if (!nameMatches(*alternative, at)) {
                                continue;
                            }
                            Sequence one{Item::ofNode(at)};
                            one = applyPredicates(*this, *alternative, 0, std::move(one), context);
                            if (!one.empty()) {
                                result.push_back(std::move(one.front()));
                                break;
                            }
                        }
                    }
                }
                if (current.size() > 1) {
                    sortNodes(result);
                }
                current = std::move(result);
                ++next;
                remember(next);
                continue;
            }
            if (alternatives.size() == 1) {
                const Expr &target = *alternatives.front();
                Sequence result;
                for (const Item &from : current) {
                    if (!from.isNode()) {
                        fail("XPTY0019", "a path step from a value that is not a node");
                    }
                    if (from.attribute) {
                        continue;
                    }
                    const std::uint32_t end = tree[from.element].end;
                    if (target.axis == Axis::child) {
                        for (std::uint32_t at = from.element + 1; at < end; ++at) {
                            if (nameMatches(target, at)) {
                                result.push_back(Item::ofNode(at));
                            }
                        }
                    } else if (from.element == Tree::document) {
                        for (const Item &attribute : attributes()) {
                            if (Access::attributeMatches(target, attribute.attribute)) {
                                result.push_back(attribute);
                            }
                        }
                    } else {
                        for (std::uint32_t at = from.element; at < end; ++at) {
                            axisNodes(*this, target, Item::ofNode(at), result);
                        }
                    }
                }
                if (current.size() > 1) {
                    sortNodes(result);
                }
                if (!target.children.empty()) {
                    result = applyPredicates(*this, target, 0, std::move(result), context);
                }
                current = std::move(result);
                ++next;
                remember(next);
                continue;
            }
            // A child step from many elements: the elements of the name whose parent is
            // one of them, found through the name's list (often empty: the rules ask for
            // many elements an invoice does not have).
            if (step.kind == Expr::Kind::step && step.axis == Axis::child && !step.anyName &&
                !step.anyNode && current.size() > 4 &&
                std::none_of(step.positional.begin(), step.positional.end(),
                             [](bool p) { return p; }) &&
                std::all_of(current.begin(), current.end(),
                            [](const Item &item) { return item.isNode() && !item.attribute; }) &&
                std::is_sorted(current.begin(), current.end(), [](const Item &a, const Item &b) {
                    return a.element < b.element;
                })) {
                const std::vector<std::uint32_t> &named = elementsNamed(step);
                if (named.size() < current.size() * 8) {
                    Sequence result;
                    for (const std::uint32_t candidate : named) {
                        const std::uint32_t parent = tree[candidate].parent;
                        const auto found = std::lower_bound(
                            current.begin(), current.end(), parent,
                            [](const Item &item, std::uint32_t e) { return item.element < e; });
                        if (found != current.end() && found->element == parent) {
                            result.push_back(Item::ofNode(candidate));
                        }
                    }
                    if (!step.children.empty()) {
                        result = applyPredicates(*this, step, 0, std::move(result), context);
                    }
                    current = std::move(result);
                    remember(next);
                    continue;
                }
            }
            Sequence result;
            bool nodes = true;
            bool atomic = false;
            const std::size_t size = current.size();
            for (std::size_t i = 0; i < size; ++i) {
                if (!current[i].isNode()) {
                    fail("XPTY0019", "a path step from a value that is not a node");
                }
                Context inner{&current[i], i + 1, size, context.variables};
                Sequence part = eval(step, inner);
                for (Item &item : part) {
                    (item.isNode() ? nodes : atomic) = true;
                    result.push_back(std::move(item));
                }
            }
            if (atomic) {
                if (std::any_of(result.begin(), result.end(),
                                [](const Item &item) { return item.isNode(); })) {
                    fail("XPTY0018", "a path step gave both nodes and values");
                }
            } else if (size > 1 || step.axis == Axis::ancestor || step.axis == Axis::preceding) {
                sortNodes(result);
            }
            current = std::move(result);
            remember(next);
        }
        return current;
    }
    case Expr::Kind::negate: {
        const std::optional<Item> value =
            Access::single(tree, eval(*expr.children.front(), context), "unary minus");
        if (!value) {
            return {};
        }
        return {arithmetic(Op::subtract, Item::ofNumber(Number::integer(0), ItemType::integer),
                           *value)};
    }
    case Expr::Kind::ifThenElse:
        return truth(*expr.children[0], context) ? eval(*expr.children[1], context)
                                                 : eval(*expr.children[2], context);
    case Expr::Kind::quantified:
    case Expr::Kind::forReturn: {
        // One binding after the other, each over the range given the earlier ones.
        Sequence results;
        bool answer = expr.every;
        const std::size_t bindings = expr.variables.size();
        std::vector<std::pair<const std::string *, const Sequence *>> *variables =
            context.variables;
        std::vector<Sequence> values(bindings);
        std::function<bool(std::size_t)> bind = [&](std::size_t level) -> bool {
            if (level == bindings) {
                if (expr.kind == Expr::Kind::forReturn) {
                    Sequence part = eval(*expr.children.back(), context);
                    results.insert(results.end(), part.begin(), part.end());
                    return false;
                }
                const bool holds = truth(*expr.children.back(), context);
                if (holds != expr.every) {
                    answer = holds;
                    return true; // decided
                }
                return false;
            }
            const Sequence range = eval(*expr.children[level], context);
            for (const Item &item : range) {
                values[level] = Sequence{item};
                variables->emplace_back(&expr.variables[level], &values[level]);
                const bool decided = bind(level + 1);
                variables->pop_back();
                if (decided) {
                    return true;
                }
            }
            return false;
        };
        bind(0);
        if (expr.kind == Expr::Kind::forReturn) {
            return results;
        }
        return {Item::ofBoolean(answer)};
    }
    case Expr::Kind::cast: {
        const std::optional<Item> value =
            Access::single(tree, eval(*expr.children.front(), context), "cast");
        if (!value) {
            fail("XPTY0004", "an empty sequence cast as " + expr.name);
        }
        return {castTo(*value, expr.name)};
    }
    case Expr::Kind::binary: {
        switch (expr.op) {
        case Op::andOp:
            return {Item::ofBoolean(truth(*expr.children[0], context) &&
                                    truth(*expr.children[1], context))};
        case Op::orOp:
            return {Item::ofBoolean(truth(*expr.children[0], context) ||
                                    truth(*expr.children[1], context))};
        case Op::unionOp: {
            Sequence all = eval(*expr.children[0], context);
            Sequence right = eval(*expr.children[1], context);
            all.insert(all.end(), right.begin(), right.end());
            if (!std::all_of(all.begin(), all.end(), [](const Item &i) { return i.isNode(); })) {
                fail("XPTY0004", "a union of values that are not nodes");
            }
            sortNodes(all);
            return all;
        }
        case Op::eq:
        case Op::ne:
        case Op::lt:
        case Op::le:
        case Op::gt:
        case Op::ge: {
            const Sequence left = Access::atomizeAll(tree, eval(*expr.children[0], context));
            // A literal on the right (= 'VAT', >= 0) is compared where it stands.
            const Expr &rightExpr = *expr.children[1];
            if (rightExpr.kind == Expr::Kind::literal) {
                for (const Item &a : left) {
                    if (comparePair(expr.op, a, rightExpr.value)) {
                        return {Item::ofBoolean(true)};
                    }
                }
                return {Item::ofBoolean(false)};
            }
            const Sequence right = Access::atomizeAll(tree, eval(rightExpr, context));
            for (const Item &a : left) {
                for (const Item &b : right) {
                    if (comparePair(expr.op, a, b)) {
                        return {Item::ofBoolean(true)};
                    }
                }
            }
            return {Item::ofBoolean(false)};
        }
        case Op::veq:
        case Op::vne:
        case Op::vlt:
        case Op::vle:
        case Op::vgt:
        case Op::vge: {
            std::optional<Item> a =
                Access::single(tree, eval(*expr.children[0], context), "value comparison");
            std::optional<Item> b =
                Access::single(tree, eval(*expr.children[1], context), "value comparison");
            if (!a || !b) {
                return {};
            }
            // In a value comparison untyped text is a string.
            if (a->type == ItemType::untyped) {
                a->type = ItemType::string;
            }
            if (b->type == ItemType::untyped) {
                b->type = ItemType::string;
            }
            return {Item::ofBoolean(compareAtomic(generalOf(expr.op), *a, *b))};
        }
        case Op::to: {
            const std::optional<Item> a =
                Access::single(tree, eval(*expr.children[0], context), "range");
            const std::optional<Item> b =
                Access::single(tree, eval(*expr.children[1], context), "range");
            if (!a || !b) {
                return {};
            }
            const Item from = castTo(*a, "xs:integer");
            const Item to = castTo(*b, "xs:integer");
            Sequence range;
            for (Number n = from.number; compare(n, to.number) <= 0;
                 n = *Number::add(n, Number::integer(1))) {
                range.push_back(Item::ofNumber(n, ItemType::integer));
                if (range.size() > 1'000'000) {
                    fail("FOAR0002", "range too long");
                }
            }
            return range;
        }
        default: {
            const std::optional<Item> a =
                Access::single(tree, eval(*expr.children[0], context), "arithmetic");
            const std::optional<Item> b =
                Access::single(tree, eval(*expr.children[1], context), "arithmetic");
            if (!a || !b) {
                return {};
            }
            return {arithmetic(expr.op, *a, *b)};
        }
        }
    }
    case Expr::Kind::call:
        break;
    }

    // Function calls.
    const std::string &name = expr.name;
    const Function fn = expr.function;
    // Functions that ask only how many items, or whether any: a kept path's value is looked
    // at where it is kept, not copied.
    if ((fn == Function::notFunction || fn == Function::booleanFunction || fn == Function::exists ||
         fn == Function::empty || fn == Function::count) &&
        expr.children.size() == 1) {
        if (const Sequence *value = kept(*expr.children.front(), context)) {
            switch (fn) {
            case Function::notFunction:
                return {Item::ofBoolean(!effectiveBoolean(*value))};
            case Function::booleanFunction:
                return {Item::ofBoolean(effectiveBoolean(*value))};
            case Function::exists:
                return {Item::ofBoolean(!value->empty())};
            case Function::empty:
                return {Item::ofBoolean(value->empty())};
            default:
                return {Item::ofNumber(Number::integer(static_cast<long long>(value->size())),
                                       ItemType::integer)};
            }
        }
    }
    if (fn == Function::contains && expr.words) {
        // contains(' A B ', concat(' ', x, ' ')) with x a single word: a look-up, without
        // copying the long list of words.
        const std::string probe =
            Access::stringArgument(tree, eval(*expr.children[1], context), name);
        if (probe.size() > 2 && probe.find(' ', 1) == probe.size() - 1) {
            return {Item::ofBoolean(expr.words->contains(probe.substr(1, probe.size() - 2)))};
        }
        return {Item::ofBoolean(expr.children[0]->value.text.find(probe) != std::string::npos)};
    }
    std::vector<Sequence> args;
    args.reserve(expr.children.size());
    for (const auto &child : expr.children) {
        args.push_back(eval(*child, context));
    }
    auto contextArgument = [&]() -> Sequence {
        if (!args.empty()) {
            return args.front();
        }
        if (!context.item) {
            fail("XPDY0002", "no context item for " + name + "()");
        }
        return {*context.item};
    };
    auto str = [&](std::size_t i) { return Access::stringArgument(tree, args.at(i), name); };
    auto boolean = [](bool value) { return Sequence{Item::ofBoolean(value)}; };

    if (fn == Function::trueFunction) {
        return boolean(true);
    }
    if (fn == Function::falseFunction) {
        return boolean(false);
    }
    if (fn == Function::notFunction) {
        return boolean(!effectiveBoolean(args[0]));
    }
    if (fn == Function::booleanFunction) {
        return boolean(effectiveBoolean(args[0]));
    }
    if (fn == Function::exists) {
        return boolean(!args[0].empty());
    }
    if (fn == Function::empty) {
        return boolean(args[0].empty());
    }
    if (fn == Function::count) {
        return {Item::ofNumber(Number::integer(static_cast<long long>(args[0].size())),
                               ItemType::integer)};
    }
    if (fn == Function::position) {
        return {Item::ofNumber(Number::integer(static_cast<long long>(context.position)),
                               ItemType::integer)};
    }
    if (fn == Function::last) {
        return {Item::ofNumber(Number::integer(static_cast<long long>(context.size)),
                               ItemType::integer)};
    }
    if (fn == Function::sum || fn == Function::avg) {
        const Sequence values = Access::atomizeAll(tree, args[0]);
        if (values.empty()) {
            if (fn == Function::avg) {
                return {};
            }
            return args.size() > 1
                       ? args[1]
                       : Sequence{Item::ofNumber(Number::integer(0), ItemType::integer)};
        }
        Item total = values.front();
        if (total.type == ItemType::untyped) {
            total = castTo(total, "xs:double");
        }
        if (!total.isNumeric()) {
            fail("FORG0006", std::string("the sum of ") + typeName(total.type) + " values");
        }
        for (std::size_t i = 1; i < values.size(); ++i) {
            total = arithmetic(Op::add, total, values[i]);
        }
        if (fn == Function::avg) {
            total =
                arithmetic(Op::divide, total,
                           Item::ofNumber(Number::integer(static_cast<long long>(values.size())),
                                          ItemType::integer));
        }
        return {total};
    }
    if (fn == Function::stringFunction) {
        const std::optional<Item> item = Access::single(tree, contextArgument(), name);
        return {Item::ofString(item ? stringOf(*item) : std::string())};
    }
    if (fn == Function::number) {
        const std::optional<Item> item = Access::single(tree, contextArgument(), name);
        if (!item) {
            return {Item::ofDouble(std::numeric_limits<double>::quiet_NaN())};
        }
        try {
            return {castTo(*item, "xs:double")};
        } catch (const EvaluationError &) {
            return {Item::ofDouble(std::numeric_limits<double>::quiet_NaN())};
        }
    }
    if (fn == Function::normalizeSpace) {
        const std::optional<Item> item = Access::single(tree, contextArgument(), name);
        return {Item::ofString(item ? normalizeSpace(stringOf(*item)) : std::string())};
    }
    if (fn == Function::stringLength) {
        const std::optional<Item> item = Access::single(tree, contextArgument(), name);
        const std::string text = item ? stringOf(*item) : std::string();
        return {Item::ofNumber(Number::integer(static_cast<long long>(codePoints(text))),
                               ItemType::integer)};
    }
    if (fn == Function::upperCase) {
        return {Item::ofString(upperCase(str(0)))};
    }
    if (fn == Function::lowerCase) {
        return {Item::ofString(lowerCase(str(0)))};
    }
    if (fn == Function::contains) {
        return boolean(str(0).find(str(1)) != std::string::npos);
    }
    if (fn == Function::startsWith) {
        return boolean(str(0).starts_with(str(1)));
    }
    if (fn == Function::endsWith) {
        return boolean(str(0).ends_with(str(1)));
    }
    if (fn == Function::concat) {
        std::string text;
        for (std::size_t i = 0; i < args.size(); ++i) {
            text += str(i);
        }
        return {Item::ofString(std::move(text))};
    }
    if (fn == Function::stringJoin) {
        const Sequence parts = Access::atomizeAll(tree, args[0]);
        const std::string separator = str(1);
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            text += (i ? separator : std::string()) + stringOf(parts[i]);
        }
        return {Item::ofString(std::move(text))};
    }
    if (fn == Function::substringAfter) {
        const std::string text = str(0);
        const std::string part = str(1);
        const std::size_t at = text.find(part);
        return {Item::ofString(at == std::string::npos ? std::string()
                                                       : text.substr(at + part.size()))};
    }
    if (fn == Function::substringBefore) {
        const std::string text = str(0);
        const std::size_t at = text.find(str(1));
        return {Item::ofString(at == std::string::npos ? std::string() : text.substr(0, at))};
    }
    if (fn == Function::substring) {
        // Characters from round(start) on, round(length) of them, counted from 1.
        const std::string text = str(0);
        auto number = [&](std::size_t i) {
            const std::optional<Item> item = Access::single(tree, args[i], name);
            if (!item) {
                fail("XPTY0004", "an empty position for substring()");
            }
            const Item value = item->type == ItemType::untyped ? castTo(*item, "xs:double") : *item;
            if (!value.isNumeric()) {
                fail("XPTY0004", "a position for substring() that is not a number");
            }
            const double d = toDouble(value);
            return std::isnan(d) ? d : std::floor(d + 0.5);
        };
        const double start = number(1);
        const double end =
            args.size() > 2 ? start + number(2) : std::numeric_limits<double>::infinity();
        std::string out;
        double position = 0;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 1;
            while (i + length < text.size() &&
                   (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
                ++length;
            }
            ++position;
            if (position >= start && position < end) {
                out.append(text, i, length);
            }
            i += length;
        }
        return {Item::ofString(std::move(out))};
    }
    if (fn == Function::translate) {
        const std::string text = str(0);
        const icu::UnicodeString source = icu::UnicodeString::fromUTF8(text);
        const icu::UnicodeString from = icu::UnicodeString::fromUTF8(str(1));
        const icu::UnicodeString to = icu::UnicodeString::fromUTF8(str(2));
        icu::UnicodeString out;
        for (int32_t i = 0; i < source.length(); i = source.moveIndex32(i, 1)) {
            const UChar32 c = source.char32At(i);
            const int32_t at = from.indexOf(c);
            if (at < 0) {
                out.append(c);
            } else if (from.countChar32(0, at) < to.countChar32()) {
                out.append(to.char32At(to.moveIndex32(0, from.countChar32(0, at))));
            }
        }
        std::string result;
        out.toUTF8String(result);
        return {Item::ofString(std::move(result))};
    }
    if (fn == Function::matches) {
        const std::string text = str(0);
        std::shared_ptr<std::regex> regex = expr.regex;
        if (!regex) {
            try {
                regex = std::make_shared<std::regex>(str(1), std::regex::ECMAScript);
            } catch (const std::regex_error &) {
                fail("FORX0002", "an invalid pattern");
            }
        }
        return boolean(std::regex_search(text, *regex));
    }
    if (fn == Function::abs || fn == Function::round || fn == Function::floor ||
        fn == Function::ceiling) {
        std::optional<Item> item = Access::single(tree, args[0], name);
        if (!item) {
            return {};
        }
        if (item->type == ItemType::untyped) {
            item = castTo(*item, "xs:double");
        }
        if (!item->isNumeric()) {
            fail("XPTY0004", name + "() of a " + typeName(item->type));
        }
        if (item->type == ItemType::dbl) {
            const double d = item->real;
            if (fn == Function::abs) {
                return {Item::ofDouble(std::fabs(d))};
            }
            if (fn == Function::floor) {
                return {Item::ofDouble(std::floor(d))};
            }
            if (fn == Function::ceiling) {
                return {Item::ofDouble(std::ceil(d))};
            }
            // Halves towards positive infinity; NaN, infinities and zeros stay as they are.
            if (std::isnan(d) || std::isinf(d) || d == 0) {
                return {Item::ofDouble(d)};
            }
            if (d < 0 && d >= -0.5) {
                return {Item::ofDouble(-0.0)};
            }
            return {Item::ofDouble(std::floor(d + 0.5))};
        }
        const Number &n = item->number;
        const Number result = fn == Function::abs       ? n.abs()
                              : fn == Function::floor   ? n.floor()
                              : fn == Function::ceiling ? n.ceiling()
                                                        : n.round();
        return {Item::ofNumber(result, item->type)};
    }
    if (fn == Function::name || fn == Function::localName || fn == Function::namespaceUri) {
        const Sequence nodes = contextArgument();
        if (nodes.empty()) {
            return {Item::ofString("")};
        }
        if (nodes.size() > 1 || !nodes.front().isNode()) {
            fail("XPTY0004", name + "() of something that is not one node");
        }
        const Item &node = nodes.front();
        std::string_view local, prefix, uri;
        if (node.attribute) {
            local = reinterpret_cast<const char *>(node.attribute->name);
            if (node.attribute->ns) {
                prefix = node.attribute->ns->prefix
                             ? reinterpret_cast<const char *>(node.attribute->ns->prefix)
                             : "";
                uri = reinterpret_cast<const char *>(node.attribute->ns->href);
            }
        } else {
            local = tree.localName(node.element);
            prefix = tree.prefix(node.element);
            uri = tree.namespaceUri(node.element);
        }
        if (fn == Function::localName) {
            return {Item::ofString(std::string(local))};
        }
        if (fn == Function::namespaceUri) {
            return {Item::ofString(std::string(uri))};
        }
        return {Item::ofString(prefix.empty() ? std::string(local)
                                              : std::string(prefix) + ":" + std::string(local))};
    }
    if (fn == Function::distinctValues) {
        const Sequence values = Access::atomizeAll(tree, args[0]);
        Sequence distinct;
        for (Item value : values) {
            if (value.type == ItemType::untyped) {
                value.type = ItemType::string;
            }
            const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const Item &d) {
                try {
                    if (d.type == ItemType::dbl && value.type == ItemType::dbl &&
                        std::isnan(d.real) && std::isnan(value.real)) {
                        return true;
                    }
                    return compareAtomic(Op::eq, d, value);
                } catch (const EvaluationError &) {
                    return false; // values of types that do not compare are distinct
                }
            });
            if (!seen) {
                distinct.push_back(std::move(value));
            }
        }
        return distinct;
    }
    if (fn >= Function::xsDecimal && fn <= Function::xsDouble) {
        const std::optional<Item> item = Access::single(tree, args[0], name);
        if (!item) {
            return {};
        }
        return {castTo(*item, name)};
    }
    fail("XPST0017", "unknown function " + name);
}

MatchPattern::MatchPattern(const XPath &xpath)
{
    std::vector<const Expr *> alternatives{&xpath.expression()};
    while (!alternatives.empty()) {
        const Expr *expr = alternatives.back();
        alternatives.pop_back();
        if (expr->kind == Expr::Kind::binary && expr->op == Op::unionOp) {
            alternatives.push_back(expr->children[1].get());
            alternatives.push_back(expr->children[0].get());
        } else if (expr->kind == Expr::Kind::sequence && expr->children.size() == 1) {
            alternatives.push_back(expr->children[0].get());
        } else if (expr->kind == Expr::Kind::step) {
            paths.push_back({expr});
        } else if (expr->kind == Expr::Kind::path) {
            std::vector<const Expr *> steps;
            for (const auto &step : expr->children) {
                steps.push_back(step.get());
            }
            paths.push_back(std::move(steps));
        } else {
            supported = false;
        }
    }
    for (const auto &steps : paths) {
        const Expr &last = *steps.back();
        if (last.kind != Expr::Kind::step || last.axis != Axis::child) {
            supported = false;
            continue;
        }
        if (last.anyName || last.anyNode) {
            anyName = true;
        } else {
            localNames.push_back(last.localName);
        }
        for (const Expr *step : steps) {
            const bool dos = step->kind == Expr::Kind::step &&
                             step->axis == Axis::descendantOrSelf && step->anyNode &&
                             step->children.empty();
            const bool child = step->kind == Expr::Kind::step && step->axis == Axis::child;
            if (!dos && !child && step->kind != Expr::Kind::root) {
                supported = false;
            }
        }
    }
}

bool Evaluator::matchSteps(const std::vector<const Expr *> &steps, std::size_t count,
                           std::uint32_t element)
{
    // Right to left: the last step must match the node itself, each earlier one its
    // parent (after "/") or some ancestor (after "//").
    const Expr &step = *steps[count - 1];
    if (step.kind == Expr::Kind::root) {
        return element == Tree::document;
    }
    if (element == Tree::document || !nameMatches(step, element)) {
        return false;
    }
    if (!step.children.empty()) {
        std::vector<std::pair<const std::string *, const Sequence *>> variables;
        const bool positional =
            std::any_of(step.positional.begin(), step.positional.end(), [](bool p) { return p; });
        if (positional) {
            // The node must be among what the step selects from its parent.
            const Item parent = Item::ofNode(m_tree[element].parent);
            Context context{&parent, 1, 1, &variables};
            const Sequence selected = eval(step, context);
            if (std::none_of(selected.begin(), selected.end(), [&](const Item &item) {
                    return item.element == element && !item.attribute;
                })) {
                return false;
            }
        } else {
            for (const auto &predicate : step.children) {
                if (!condition(*predicate, element)) {
                    return false;
                }
            }
        }
    }
    if (count == 1) {
        return true; // a relative pattern: any parent will do
    }
    const Expr &before = *steps[count - 2];
    if (before.kind == Expr::Kind::step && before.axis == Axis::descendantOrSelf) {
        for (std::uint32_t at = m_tree[element].parent;;) {
            if (matchSteps(steps, count - 2, at)) {
                return true;
            }
            if (at == Tree::document) {
                return false;
            }
            at = m_tree[at].parent;
        }
    }
    return matchSteps(steps, count - 1, m_tree[element].parent);
}

bool Evaluator::condition(const Expr &predicate, std::uint32_t element)
{
    if (predicate.kind == Expr::Kind::binary && predicate.op == Op::andOp) {
        return condition(*predicate.children[0], element) &&
               condition(*predicate.children[1], element);
    }
    std::int8_t *known = nullptr;
    if (predicate.nameOnly) {
        std::vector<std::int8_t> &byName = m_byQName[&predicate];
        const std::uint32_t qname = m_tree[element].qname;
        if (byName.size() <= qname) {
            byName.resize(qname + 1, -1);
        }
        known = &byName[qname];
        if (*known >= 0) {
            return *known == 1;
        }
    }
    std::vector<std::pair<const std::string *, const Sequence *>> variables;
    const Item self = Item::ofNode(element);
    Context context{&self, 1, 1, &variables};
    const bool holds = truth(predicate, context);
    if (known) {
        *known = holds ? 1 : 0;
    }
    return holds;
}

bool Evaluator::matches(const MatchPattern &pattern, std::uint32_t element,
                        std::optional<EvaluationError> *error)
{
    for (const auto &steps : pattern.paths) {
        try {
            if (matchSteps(steps, steps.size(), element)) {
                return true;
            }
        } catch (const EvaluationError &failure) {
            // A dynamic error in a pattern's predicate: this alternative does not match.
            if (error && !*error) {
                *error = failure;
            }
        }
    }
    return false;
}

} // namespace vellora::rules
