// SPDX-License-Identifier: MIT
// Finding text in the XML tree, folded parts included.
#pragma once

#include "xmlnode.h"

#include <atomic>
#include <cstddef>
#include <string_view>
#include <vector>

namespace vellora::xmlview {

// A node of the tree, as the child positions that lead to it from the root ({} is the root).
using NodePath = std::vector<std::size_t>;

// The nodes under `root` (itself included) whose row shows `query`, letter case ignored, in
// tree order: an element or processing instruction by its name or an attribute's name or
// value, a text or a comment by its text (all of it, also the part a row cuts off). An empty
// query finds nothing. When `cancelled` is given and turns true, the search stops and returns
// what it found so far: a newer search has made this one useless.
std::vector<NodePath> findInTree(const XMLNode &root, std::string_view query,
                                 const std::atomic<bool> *cancelled = nullptr);

// The node at `path` under `root`; nullptr when the path leads nowhere.
const XMLNode *nodeAt(const XMLNode &root, const NodePath &path);

} // namespace vellora::xmlview
