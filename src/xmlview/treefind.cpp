// SPDX-License-Identifier: MIT
#include "treefind.h"

#include "model/ascii.h"
#include "model/text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vellora::xmlview {

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

using model::ascii::toLower;

// Whether `text` holds `query`, which is already lower-cased. Plain ASCII, the common case
// in invoices, is compared byte by byte; anything else is lower-cased by ICU first, so that
// "STRASSE" and "Straße" are each found as they are written.
bool containsFolded(std::string_view text, std::string_view query, bool asciiQuery)
{
    if (text.size() >= query.size() && asciiQuery && isAscii(text)) {
        return std::search(text.begin(), text.end(), query.begin(), query.end(),
                           [](char a, char b) { return toLower(a) == b; }) != text.end();
    }
    return model::lowerCased(text).find(query) != std::string::npos;
}

bool matches(const XMLNode &node, std::string_view query, bool asciiQuery)
{
    switch (node.nodeType) {
    case XMLNodeType::text:
    case XMLNodeType::comment:
        return node.textContent && containsFolded(*node.textContent, query, asciiQuery);
    case XMLNodeType::element:
    case XMLNodeType::processingInstruction:
    case XMLNodeType::declaration:
        if (containsFolded(node.name, query, asciiQuery)) {
            return true;
        }
        for (const auto &[key, value] : node.attributes) {
            if (containsFolded(key, query, asciiQuery) ||
                containsFolded(value, query, asciiQuery)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

} // namespace

std::vector<NodePath> findInTree(const XMLNode &root, std::string_view query,
                                 const std::atomic<bool> *cancelled)
{
    std::vector<NodePath> found;
    if (query.empty()) {
        return found;
    }
    const std::string folded = model::lowerCased(query);
    const bool asciiQuery = isAscii(folded);

    // Pre-order with an explicit stack of (node, next child) frames: a deep tree costs heap,
    // not call stack, and the path to the current node is the stack itself.
    struct Frame
    {
        const XMLNode *node;
        std::size_t next = 0;
    };
    std::vector<Frame> stack{{&root}};
    NodePath path;
    std::size_t visited = 0;
    if (matches(root, folded, asciiQuery)) {
        found.push_back(path);
    }
    while (!stack.empty()) {
        if (cancelled && (++visited & 0x3ff) == 0 && cancelled->load(std::memory_order_relaxed)) {
            break;
        }
        Frame &top = stack.back();
        if (top.next == top.node->children.size()) {
            stack.pop_back();
            if (!path.empty()) {
                path.pop_back();
            }
            continue;
        }
        const std::size_t position = top.next++;
        const XMLNode &child = top.node->children[position];
        path.push_back(position);
        if (matches(child, folded, asciiQuery)) {
            found.push_back(path);
        }
        stack.push_back({&child});
    }
    return found;
}

const XMLNode *nodeAt(const XMLNode &root, const NodePath &path)
{
    const XMLNode *node = &root;
    for (const std::size_t position : path) {
        if (position >= node->children.size()) {
            return nullptr;
        }
        node = &node->children[position];
    }
    return node;
}

} // namespace vellora::xmlview
