// SPDX-License-Identifier: MIT
#include "paths.h"

#include "parser/primitives.h"

#include "model/text.h"

namespace vellora::parser::cii {

using namespace model;

namespace {

// Depth first: each step visits the context's children of that name in order and recurses; at the
// path's end the node itself is appended. An empty path yields the context alone.
void collect(const XmlNode &context, const std::string_view *step, const std::string_view *end,
             std::vector<XmlNode> &out)
{
    if (step == end) {
        out.push_back(context);
        return;
    }
    for (XmlNode::ChildWalk walk = context.childWalk(*step);
         std::optional<XmlNode> child = walk.next();) {
        collect(*child, step + 1, end, out);
    }
}

// Stops at the first complete match and backtracks: if the first child named by a step lacks the
// rest of the path, its later siblings are tried.
std::optional<XmlNode> firstFrom(const XmlNode &context, const std::string_view *step,
                                 const std::string_view *end)
{
    if (step == end) {
        return context;
    }
    for (XmlNode::ChildWalk walk = context.childWalk(*step);
         std::optional<XmlNode> child = walk.next();) {
        if (std::optional<XmlNode> found = firstFrom(*child, step + 1, end)) {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<XmlNode> all(const XmlNode &context, Path path)
{
    std::vector<XmlNode> out;
    collect(context, path.begin(), path.end(), out);
    return out;
}

std::optional<XmlNode> first(const XmlNode &context, Path path)
{
    return firstFrom(context, path.begin(), path.end());
}

std::optional<std::string> text(const std::optional<XmlNode> &element)
{
    // An absent element gives nullopt; a present one always gives its trimmed text.
    return element ? std::optional(trimmedText(*element)) : std::nullopt;
}

std::optional<std::string> text(const XmlNode &context, Path path)
{
    return text(first(context, path));
}

std::optional<std::string> textEither(const XmlNode &context, Path preferred, Path otherwise)
{
    // The preferred element wins whenever it exists, even with empty text.
    if (std::optional<XmlNode> element = first(context, preferred)) {
        return trimmedText(*element);
    }
    return text(context, otherwise);
}

std::optional<Decimal> decimal(const std::optional<XmlNode> &element)
{
    const std::optional<std::string> value = text(element);
    // Empty text counts as absent instead of reaching Decimal::parse.
    return value && !value->empty() ? Decimal::parse(*value) : std::nullopt;
}

std::optional<Decimal> decimal(const XmlNode &context, Path path)
{
    return decimal(first(context, path));
}

std::optional<std::string> attribute(const XmlNode &context, Path path, std::string_view name)
{
    const std::optional<XmlNode> element = first(context, path);
    return element ? element->attribute(name) : std::nullopt;
}

std::optional<std::string> currencyIfPresent(const XmlNode &context, Path path,
                                             const std::optional<std::string> &currency)
{
    // Checks only that the amount element exists: present gives the invoice currency, absent
    // nullopt.
    return first(context, path) ? currency : std::nullopt;
}

std::optional<bool> indicator(const XmlNode &context, Path path)
{
    const std::optional<std::string> value = text(context, path);
    if (!value) {
        return std::nullopt;
    }
    const std::string lowered = lowerCased(*value);
    // Lowercased first: "true", "TRUE" and "1" give true; any other present text, such as "yes",
    // gives false.
    return lowered == "true" || lowered == "1";
}

std::optional<Date> date(const XmlNode &context, Path path)
{
    // Among matching holders, the first with a DateTimeString or DateString child decides; holders
    // with neither are skipped.
    for (const XmlNode &holder : all(context, path)) {
        std::optional<XmlNode> value;
        for (const std::string_view name : {"DateTimeString", "DateString"}) {
            const std::vector<XmlNode> found = holder.children(name);
            // With both children, the one earlier in the document is used.
            if (!found.empty() && (!value || found.front().position() < value->position())) {
                value = found.front();
            }
        }
        if (!value) {
            continue;
        }
        const std::optional<std::string> format = value->attribute("format");
        const std::string digits = trimmedText(*value);
        // A format other than 102, or text not exactly eight digits, ends the search with nullopt
        // instead of trying a later holder.
        if ((format && *format != "102") || digits.size() != 8 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        // YYYYMMDD is rebuilt as YYYY-MM-DD for Date::fromIsoText.
        return Date::fromIsoText(digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" +
                                 digits.substr(6, 2));
    }
    return std::nullopt;
}

} // namespace vellora::parser::cii
