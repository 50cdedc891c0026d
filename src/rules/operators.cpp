// SPDX-License-Identifier: MIT
// Comparisons of atomic values, arithmetic on numbers, and the truth of a sequence.
#include "values.h"

#include <cmath>

namespace vellora::rules {

namespace {

// -1, 0, 1; or 2 when unordered (NaN).
int compareNumbers(const Item &a, const Item &b)
{
    // A double on either side makes both doubles; two exact numbers go to compare unconverted.
    if (a.type == ItemType::dbl || b.type == ItemType::dbl) {
        const double x = toDouble(a);
        const double y = toDouble(b);
        // NaN orders with nothing: NaN = 1 is false and NaN != 1 is true.
        if (std::isnan(x) || std::isnan(y)) {
            return 2;
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compare(a.number, b.number);
}

bool holds(Op op, int order)
{
    // For an unordered pair only the "not equal" operators hold.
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
    // Operators that are not comparisons never hold.
    default:
        return false;
    }
}

} // namespace

// Compares two atomic values already brought to comparable types.
bool compareAtomic(Op op, const Item &a, const Item &b)
{
    const bool aText = a.type == ItemType::string || a.type == ItemType::untyped;
    const bool bText = b.type == ItemType::string || b.type == ItemType::untyped;
    if (aText && bText) {
        // Strings and untyped values both compare as text, character by character; the result of
        // compare is brought to -1, 0 or 1 because its size is not fixed.
        const int order = a.text.view().compare(b.text.view());
        return holds(op, order < 0 ? -1 : (order > 0 ? 1 : 0));
    }
    if (a.isNumeric() && b.isNumeric()) {
        return holds(op, compareNumbers(a, b));
    }
    if (a.type == ItemType::boolean && b.type == ItemType::boolean) {
        // False orders before true.
        return holds(op, a.truth == b.truth ? 0 : (a.truth ? 1 : -1));
    }
    if (a.type == ItemType::date && b.type == ItemType::date) {
        return holds(op, a.minutes < b.minutes ? -1 : (a.minutes > b.minutes ? 1 : 0));
    }
    // Any other pairing, such as a string with a number, fails with XPTY0004.
    fail("XPTY0004",
         std::string("cannot compare ") + typeName(a.type) + " with " + typeName(b.type));
}

// A general comparison of one pair: an untyped value takes the other's type (a double when
// the other is a number, a string when the other is untyped too).
bool comparePair(Op op, const Item &a, const Item &b)
{
    // Untyped "10" = integer 10: the text is cast to the double 10.0, which then equals 10.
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
        // An untyped value on the right is moved to the left and the operator mirrored, so a < b
        // is asked as b > a; = and != are symmetric and stay.
        return comparePair(op == Op::lt   ? Op::gt
                           : op == Op::gt ? Op::lt
                           : op == Op::le ? Op::ge
                           : op == Op::ge ? Op::le
                                          : op,
                           b, a);
    }
    // Two untyped values compare as text here, and two typed ones as they stand.
    return compareAtomic(op, a, b);
}

// Maps each value comparison to its general one and returns every other operator unchanged.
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

Item arithmetic(Op op, const Item &left, const Item &right)
{
    // Untyped text is read as a double; anything else is used where it stands.
    std::optional<Item> castLeft;
    std::optional<Item> castRight;
    if (left.type == ItemType::untyped) {
        castLeft = castTo(left, "xs:double");
    }
    if (right.type == ItemType::untyped) {
        castRight = castTo(right, "xs:double");
    }
    const Item &a = castLeft ? *castLeft : left;
    const Item &b = castRight ? *castRight : right;
    if (!a.isNumeric() || !b.isNumeric()) {
        fail("XPTY0004",
             std::string("arithmetic on ") + typeName(a.type) + " and " + typeName(b.type));
    }
    // With a double on either side the arithmetic is floating point, so 1 div 0.0 gives infinity
    // rather than an error.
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
            // Integer division of doubles fails on a zero divisor, any NaN or an infinite
            // dividend; otherwise it truncates, so -7 idiv 2.0 is trunc(-3.5) = -3.
            if (y == 0 || std::isnan(x) || std::isnan(y) || std::isinf(x)) {
                fail("FOAR0002",
                     "integer division of " + doubleToString(x) + " by " + doubleToString(y));
            }
            return Item::ofNumber(*Number::fromDouble(std::trunc(x / y)), ItemType::integer);
        default:
            break;
        }
    }
    // The result is an integer only when both sides are; integer plus decimal gives a decimal.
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
        // A zero divisor fails for div, idiv and mod alike, before any division is tried.
        if (b.number.isZero()) {
            fail("FOAR0001", "division by zero");
        }
        result = Number::divide(a.number, b.number);
        if (result && op == Op::idivide) {
            // The quotient is truncated toward zero: -3.5 takes the ceiling, -3, and 3.5 the
            // floor, 3.
            return Item::ofNumber(result->sign() < 0 ? result->ceiling() : result->floor(),
                                  ItemType::integer);
        }
        if (result && op == Op::modulo) {
            // 7 mod -2: the quotient -3.5 truncates to -3, times -2 is 6, and 7 - 6 leaves 1, the
            // sign following the dividend.
            const Number whole = result->sign() < 0 ? result->ceiling() : result->floor();
            const std::optional<Number> product = Number::multiply(whole, b.number);
            result = product ? Number::subtract(a.number, *product) : std::nullopt;
            return result ? Item::ofNumber(*result, type)
                          : (fail("FOAR0002", "number too large"), Item());
        }
        if (result) {
            // div always gives a decimal, so 1 div 2 is 0.5 even for two integers.
            return Item::ofNumber(*result, ItemType::decimal);
        }
        break;
    default:
        break;
    }
    // An empty result from the exact arithmetic means it went beyond the range Number can hold.
    if (!result) {
        fail("FOAR0002", "the result of " + a.number.toString() + " and " + b.number.toString() +
                             " is beyond the exact range");
    }
    return Item::ofNumber(*result, type);
}
bool effectiveBoolean(const Sequence &sequence)
{
    if (sequence.empty()) {
        return false;
    }
    const Item &first = sequence.front();
    // A node first makes the sequence true whatever follows it.
    if (first.isNode()) {
        return true;
    }
    // Several atomic values have no truth and fail with FORG0006.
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
        // Both zero and NaN are false.
        return !(first.real == 0 || std::isnan(first.real));
    default:
        // Any other type, such as a date, has no truth and fails.
        fail("FORG0006", std::string("the truth of a ") + typeName(first.type));
    }
}

} // namespace vellora::rules
