// SPDX-License-Identifier: MIT
// Fuzzes the rule engine's XPath: the input's first line is an expression, the rest a
// document it is evaluated on, from every element, as a value and as a match pattern.
// Reading and evaluating may refuse the input, never crash or hang.
#include "rules/xpath.h"

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace vellora::rules;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view expression = input.substr(0, newline);
    std::string_view text = newline == std::string_view::npos ? std::string_view("<a><b>1</b></a>")
                                                              : input.substr(newline + 1);
    const Namespaces namespaces = {{"a", "urn:a"}, {"xs", "http://www.w3.org/2001/XMLSchema"}};
    std::variant<XPath, std::string> parsed = XPath::parse(expression, namespaces);
    const auto *xpath = std::get_if<XPath>(&parsed);
    if (!xpath) {
        return 0;
    }
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    const xmlNode *root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!root) {
        return 0;
    }
    const Tree tree(root);
    Evaluator evaluator(tree);
    const MatchPattern pattern(*xpath);
    for (std::uint32_t element = 1; element < tree.size() && element < 64; ++element) {
        try {
            (void)evaluator.evaluate(*xpath, element);
        } catch (const EvaluationError &) {
        }
        if (pattern.supported) {
            (void)evaluator.matches(pattern, element);
        }
    }
    return 0;
}
