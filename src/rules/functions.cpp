// SPDX-License-Identifier: MIT
// The function library: the value of each function call the rules make.
#include "context.h"
#include "model/ascii.h"
#include "model/xmlspace.h"
#include "values.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vellora::rules {

using model::isXmlSpace;
using model::normalizeSpace;
using model::trimXmlSpace;

namespace {

using Context = Evaluator::Context;
using Access = EvaluatorAccess;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one per code point.
// For example, "é" is two bytes and counts as 1.
std::size_t codePoints(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Pure ASCII is uppercased byte by byte. Anything else goes through ICU with the root locale,
// whose full case mapping may change the length of the string.
std::string upperCase(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), model::ascii::toUpper);
        return out;
    }
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

// There is no ASCII shortcut here: every call converts through ICU with the root locale.
std::string lowerCase(std::string_view text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

// Whether normalize-space() gives `text` back as it is.
bool spaceNormalized(std::string_view text)
{
    // A string of one character or more is left unchanged only with no leading or trailing space,
    // no two spaces in a row, and no tab, CR or LF anywhere.
    if (text.empty()) {
        return true;
    }
    if (isXmlSpace(text.front()) || isXmlSpace(text.back())) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For example, "a b" passes, while "a  b" and "a\tb" fail.
        if (text[i] == ' ' ? text[i + 1] == ' ' : isXmlSpace(text[i])) {
            return false; // the last character is no space, so text[i + 1] exists
        }
    }
    return true;
}

// A string item of `part`, a part of the text of `argument`'s one item read by textArgument
// (with `storage`): a view where that text stands in the document, else a copy.
Item stringFrom(const Sequence &argument, std::string_view part, const std::string &storage)
{
    // The part is taken to be in the document when the argument is a node and the part lies
    // outside `storage`, the copy textArgument may have made. That copy is local to the call, so a
    // part inside it must be copied into the item.
    const bool inDocument = !argument.empty() && argument.front().isNode() &&
                            (storage.empty() || part.data() < storage.data() ||
                             part.data() >= storage.data() + storage.size());
    return inDocument ? Item::ofView(part) : Item::ofString(part);
}

} // namespace

// Tries the shortcuts first: kept values, then counting a path without building it, then the
// word-list look-up. Only after those are the arguments evaluated and the call dispatched on
// `expr.function`. A function reaching the end raises XPST0017.
Sequence Evaluator::callFunction(const Expr &expr, const Context &context)
{
    const Tree &tree = m_tree;
    const std::string_view name = expr.name;
    const Function fn = expr.function;
    // Functions that ask only how many items, or whether any: a kept path's value is looked
    // at where it is kept, not copied.
    if ((fn == Function::notFunction || fn == Function::booleanFunction || fn == Function::exists ||
         fn == Function::empty || fn == Function::count) &&
        expr.children.size() == 1 && expr.children.front()->kind != Expr::Kind::step) {
        // kept() gives a stored sequence for the argument when the Evaluator holds one, so the
        // answer needs neither evaluation nor a copy. A bare step argument is left to countPath
        // below.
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
    // A count from countPath limited to 1 is enough to decide existence. A negative count means
    // the path could not be counted, and the call falls through to full evaluation.
    if ((fn == Function::notFunction || fn == Function::booleanFunction || fn == Function::exists ||
         fn == Function::empty) &&
        expr.children.size() == 1) {
        // Whether a path has nodes: its first node answers.
        if (const std::ptrdiff_t count = countPath(*expr.children.front(), context, 1);
            count >= 0) {
            return {Item::ofBoolean(
                fn == Function::notFunction || fn == Function::empty ? count == 0 : count > 0)};
        }
    }
    // SIZE_MAX puts no limit on the count; a negative result again falls through.
    if (fn == Function::count && expr.children.size() == 1) {
        if (const std::ptrdiff_t count = countPath(*expr.children.front(), context, SIZE_MAX);
            count >= 0) {
            return {Item::ofNumber(Number::integer(count), ItemType::integer)};
        }
    }
    // `words` is set only when the first argument is a literal list, so children[0]->value() is
    // its text.
    if (fn == Function::contains && expr.words) {
        // contains(' A B ', concat(' ', x, ' ')) with x a single word: a look-up, without
        // copying the long list of words.
        const std::string probe =
            Access::stringArgument(tree, eval(*expr.children[1], context), name);
        // This accepts a probe like " EUR ": size 5, and the first space after index 0 is at 4,
        // the last index, so "EUR" is looked up. " A B " finds a space at 2 and falls to the plain
        // search below.
        if (probe.size() > 2 && probe.find(' ', 1) == probe.size() - 1) {
            return {Item::ofBoolean(
                expr.words->contains(std::string_view(probe).substr(1, probe.size() - 2)))};
        }
        // Otherwise the probe is found by a plain substring search in the literal's text.
        return {Item::ofBoolean(expr.children[0]->value().text.find(probe) != std::string::npos)};
    }
    // The arguments' values; most calls have at most three, which need no heap.
    const std::size_t arity = expr.children.size();
    // Up to three arguments live in the array; more use the vector, and `args` points at whichever
    // holds them.
    std::array<Sequence, 3> few;
    std::vector<Sequence> many(arity > few.size() ? arity : 0);
    Sequence *args = arity > few.size() ? many.data() : few.data();
    for (std::size_t i = 0; i < arity; ++i) {
        args[i] = eval(*expr.children[i], context);
    }
    Sequence contextItem;
    // Gives the first argument or, when there is none, the context item, raising XPDY0002 if there
    // is no context item. The copy is held in `contextItem` so that the returned reference
    // outlives the lambda.
    auto contextArgument = [&]() -> const Sequence & {
        if (arity > 0) {
            return args[0];
        }
        if (!context.item) {
            fail("XPDY0002", "no context item for " + std::string(name) + "()");
        }
        contextItem = Sequence(*context.item);
        return contextItem;
    };
    // The text of argument i, a view into the document, the argument or texts[i].
    std::array<std::string, 3> texts;
    // Raises std::out_of_range for an argument the call does not have. Arguments past the third
    // share texts[0] as their copy buffer.
    auto str = [&](std::size_t i) -> std::string_view {
        if (i >= arity) {
            throw std::out_of_range("argument " + std::to_string(i) + " of " + std::string(name) +
                                    "()");
        }
        return Access::textArgument(tree, args[i], name, texts[i < texts.size() ? i : 0]);
    };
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
    // On an empty input, avg() gives the empty sequence, while sum() gives its second argument or
    // the integer 0. An untyped first value is cast to xs:double; the rest are added through
    // arithmetic(), and avg() then divides by the count.
    if (fn == Function::sum || fn == Function::avg) {
        const Sequence values = Access::atomizeAll(tree, std::move(args[0]));
        if (values.empty()) {
            if (fn == Function::avg) {
                return {};
            }
            return arity > 1 ? args[1]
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
        // An empty argument gives the empty string.
        const std::optional<Item> item = Access::single(tree, contextArgument(), name);
        return {Item::ofString(item ? stringOf(*item) : std::string())};
    }
    // An empty argument, or a value that does not cast to xs:double, gives NaN rather than an
    // error.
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
    // The text is copied only when normalization changes it.
    if (fn == Function::normalizeSpace) {
        const Sequence &argument = contextArgument();
        const std::string_view text = Access::textArgument(tree, argument, name, texts[0]);
        if (!spaceNormalized(text)) {
            return {Item::ofString(normalizeSpace(text))};
        }
        // Already normalized (most are): the same text, without a copy where it can be had.
        if (!argument.empty() && argument.front().isText()) {
            Item same = argument.front();
            same.type = ItemType::string;
            return {std::move(same)};
        }
        return {stringFrom(argument, text, texts[0])};
    }
    // The length is counted in code points, not bytes.
    if (fn == Function::stringLength) {
        const std::string_view text = Access::textArgument(tree, contextArgument(), name, texts[0]);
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
        return boolean(str(0).find(str(1)) != std::string_view::npos);
    }
    if (fn == Function::startsWith) {
        return boolean(str(0).starts_with(str(1)));
    }
    if (fn == Function::endsWith) {
        return boolean(str(0).ends_with(str(1)));
    }
    // Every argument shares texts[0], which is safe because each piece is appended before the next
    // textArgument call can overwrite it.
    if (fn == Function::concat) {
        std::string text;
        for (std::size_t i = 0; i < arity; ++i) {
            text += Access::textArgument(tree, args[i], name, texts[0]);
        }
        return {Item::ofString(std::move(text))};
    }
    // The separator goes before every part but the first. For example, ("a", "b", "c") joined with
    // "-" gives "a-b-c".
    if (fn == Function::stringJoin) {
        const Sequence parts = Access::atomizeAll(tree, std::move(args[0]));
        const std::string separator(str(1));
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            text += (i ? separator : std::string()) + stringOf(parts[i]);
        }
        return {Item::ofString(std::move(text))};
    }
    // This takes the text after the first occurrence of `part`; an absent part gives "". An empty
    // part is found at 0, so the whole text comes back.
    if (fn == Function::substringAfter) {
        const std::string_view text = str(0);
        const std::string_view part = str(1);
        const std::size_t at = text.find(part);
        return {at == std::string_view::npos
                    ? Item::ofString("")
                    : stringFrom(args[0], text.substr(at + part.size()), texts[0])};
    }
    // This takes the text before the first occurrence of the second argument; an absent one gives
    // "".
    if (fn == Function::substringBefore) {
        const std::string_view text = str(0);
        const std::size_t at = text.find(str(1));
        return {at == std::string_view::npos ? Item::ofString("")
                                             : stringFrom(args[0], text.substr(0, at), texts[0])};
    }
    if (fn == Function::substring) {
        // Characters from round(start) on, round(length) of them, counted from 1.
        const std::string_view text = str(0);
        // Rounds halves up with floor(d + 0.5) and leaves NaN as it is. A NaN bound fails every
        // comparison below, so the result is empty.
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
        // A worked case: substring("12345", 1.5, 2.6) gives start 2, length 3 and end 5, so
        // positions 2, 3 and 4 are kept, giving "234". Without a length, the end is infinite.
        const double start = number(1);
        const double end = arity > 2 ? start + number(2) : std::numeric_limits<double>::infinity();
        std::string out;
        double position = 0;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 1;
            // Extends `length` over the continuation bytes so that each character's bytes are kept
            // or dropped together.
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
    // Each code point found in `from` is replaced by the code point at the same index in `to`, or
    // dropped when `to` is shorter. indexOf finds the first occurrence, so a repeat in `from` has
    // no effect. For example, translate("abc", "ab", "X") gives "Xc".
    if (fn == Function::translate) {
        const icu::UnicodeString source = icu::UnicodeString::fromUTF8(str(0));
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
        // The pattern compiled at parse time is used when the pattern was a literal. Otherwise it
        // is compiled on every call, and an invalid one raises FORX0002.
        if (expr.regex) {
            return boolean(expr.regex->search(str(0)));
        }
        const std::optional<XPathRegex> regex = XPathRegex::compile(str(1));
        if (!regex) {
            fail("FORX0002", "an invalid pattern");
        }
        return boolean(regex->search(str(0)));
    }
    if (fn == Function::abs || fn == Function::round || fn == Function::floor ||
        fn == Function::ceiling) {
        // An empty argument gives the empty sequence; untyped values are cast to xs:double first.
        std::optional<Item> item = Access::single(tree, args[0], name);
        if (!item) {
            return {};
        }
        if (item->type == ItemType::untyped) {
            item = castTo(*item, "xs:double");
        }
        if (!item->isNumeric()) {
            fail("XPTY0004", std::string(name) + "() of a " + typeName(item->type));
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
            // For example, round(2.5) gives 3 and round(-2.5) gives floor(-2.0) = -2, while values
            // in [-0.5, 0) give negative zero.
            if (d < 0 && d >= -0.5) {
                return {Item::ofDouble(-0.0)};
            }
            return {Item::ofDouble(std::floor(d + 0.5))};
        }
        // Other numeric types are handled by Number and keep their type, such as xs:integer or
        // xs:decimal.
        const Number &n = item->number;
        const Number result = fn == Function::abs       ? n.abs()
                              : fn == Function::floor   ? n.floor()
                              : fn == Function::ceiling ? n.ceiling()
                                                        : n.round();
        return {Item::ofNumber(result, item->type)};
    }
    if (fn == Function::name || fn == Function::localName || fn == Function::namespaceUri) {
        // An empty argument gives "". More than one item, or an item that is not a node, raises
        // XPTY0004.
        const Sequence nodes = contextArgument();
        if (nodes.empty()) {
            return {Item::ofString("")};
        }
        if (nodes.size() > 1 || !nodes.front().isNode()) {
            fail("XPTY0004", std::string(name) + "() of something that is not one node");
        }
        const Item &node = nodes.front();
        std::string_view local, prefix, uri;
        // An attribute takes its names from its own fields, with no prefix when it has no
        // namespace. An element takes its names from the tree.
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
        // For example, prefix "ram" and local name "TaxTotalAmount" give "ram:TaxTotalAmount".
        return {Item::ofString(prefix.empty() ? std::string(local)
                                              : std::string(prefix) + ":" + std::string(local))};
    }
    // Untyped values compare as strings, and NaN is equal to NaN. Each value is compared with all
    // the values kept so far, so the first occurrence is kept and order is preserved.
    if (fn == Function::distinctValues) {
        const Sequence values = Access::atomizeAll(tree, std::move(args[0]));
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
    // The range check relies on the Function enum order from xsDecimal to xsDouble. The function's
    // name is passed to castTo as the target type, and an empty argument gives the empty sequence.
    if (fn >= Function::xsDecimal && fn <= Function::xsDouble) {
        const std::optional<Item> item = Access::single(tree, args[0], name);
        if (!item) {
            return {};
        }
        return {castTo(*item, name)};
    }
    // Any function not handled above ends here.
    fail("XPST0017", "unknown function " + std::string(name));
}

} // namespace vellora::rules
