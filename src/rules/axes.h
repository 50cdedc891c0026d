// SPDX-License-Identifier: MIT
// The axes and path steps of the evaluator (internal to the rule engine).
#pragma once

#include "expr.h"

#include <vector>

namespace vellora::rules {

// Brings nodes into document order, without duplicates.
void sortNodes(Sequence &nodes);

// The nodes of an axis step from one context node, in document order, before predicates.
void axisNodes(Evaluator &evaluator, const Expr &step, const Item &context, Sequence &out);

// The steps of `expr` when it is a child or attribute step, or a parenthesised union of
// child steps, none with a predicate that may be a position; else nothing.
std::vector<const Expr *> childAlternatives(const Expr &expr);

} // namespace vellora::rules
