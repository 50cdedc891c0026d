// SPDX-License-Identifier: MIT
// What a parsed expression depends on (internal to the rule engine's parser).
#pragma once

#include "expr.h"

namespace vellora::rules {

// Whether the value of a predicate may be a number, and so select a position.
bool mayBePosition(const Expr &expr);

// Whether the value of `expr` depends on the context position or size (position(), last()
// outside a predicate of its own).
bool usesPosition(const Expr &expr);

// Sets nameOnly on `expr` and everything below it.
void markNameOnly(Expr &expr);

// Whether `expr`, asked as a condition of a node (a predicate), can neither raise an error
// nor give a number: its value is nodes or one boolean, whatever the document holds.
bool safeCondition(const Expr &expr);

} // namespace vellora::rules
