// SPDX-License-Identifier: MIT
// Operations on the items of a sequence (internal to the rule engine's evaluator): atomic
// values read, printed and cast; compared and computed with; nodes atomized.
#pragma once

#include "expr.h"

#include <optional>
#include <string>
#include <string_view>

namespace vellora::rules {

// Raises a dynamic error of the evaluation.
[[noreturn]] inline void fail(std::string code, std::string message)
{
    throw EvaluationError{std::move(code), std::move(message)};
}

// xs:double's lexical form: a decimal with an optional exponent, or INF, -INF, NaN.
std::optional<double> parseDouble(std::string_view text);
std::string doubleToString(double value);
const char *typeName(ItemType type);
std::string stringOf(const Item &item);

inline double toDouble(const Item &item)
{
    return item.type == ItemType::dbl ? item.real : item.number.toDouble();
}

Item castTo(const Item &item, std::string_view type);

// Compares two atomic values already brought to comparable types.
bool compareAtomic(Op op, const Item &a, const Item &b);
// A general comparison of one pair: an untyped value takes the other's type (a double when
// the other is a number, a string when the other is untyped too).
bool comparePair(Op op, const Item &a, const Item &b);
// The general comparison of a value comparison's operator.
Op generalOf(Op op);
Item arithmetic(Op op, const Item &a, const Item &b);

// Nodes atomized, and the one value of an argument.
struct EvaluatorAccess
{
    static Item atomize(const Tree &tree, const Item &item)
    {
        if (!item.isNode()) {
            return item;
        }
        // The text where it stands in the document when it is in one piece; else a copy.
        std::string storage;
        const std::string_view text = item.attribute ? attributeView(item.attribute, storage)
                                                     : tree.textView(item.element, storage);
        return text.data() == storage.data() ? Item::ofString(text, ItemType::untyped)
                                             : Item::ofView(text, ItemType::untyped);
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

    // The string value of one item, as a view: into the document or the item where the text
    // stands in one piece, else into `storage`.
    static std::string_view textOf(const Tree &tree, const Item &item, std::string &storage)
    {
        if (item.isNode()) {
            return item.attribute ? attributeView(item.attribute, storage)
                                  : tree.textView(item.element, storage);
        }
        if (item.type == ItemType::string || item.type == ItemType::untyped) {
            return item.text;
        }
        storage = stringOf(item);
        return storage;
    }

    // stringArgument() as a view (see textOf); the empty text for an empty sequence.
    static std::string_view textArgument(const Tree &tree, const Sequence &sequence,
                                         std::string_view what, std::string &storage)
    {
        if (sequence.empty()) {
            return {};
        }
        if (sequence.size() > 1) {
            fail("XPTY0004", "a sequence of " + std::to_string(sequence.size()) +
                                 " values where one is allowed (" + std::string(what) + ")");
        }
        return textOf(tree, sequence.front(), storage);
    }

    static bool attributeMatches(const Expr &step, const xmlAttr *attribute)
    {
        if (step.anyNode) {
            return true;
        }
        const std::string_view uri =
            attribute->ns ? reinterpret_cast<const char *>(attribute->ns->href) : "";
        if (!step.anyNamespace && uri != step.namespaceUri()) {
            return false;
        }
        return step.anyName || reinterpret_cast<const char *>(attribute->name) == step.localName();
    }
};

} // namespace vellora::rules
