/*
 * Implements the binary operators, unary minus and Not on ScriptValues. applyBinary sorts
 * operators into concatenation, Is, and the bitwise-logical family with its own Null rules, then
 * comparisons and arithmetic, which give Null whenever either side is Null. Arithmetic first turns
 * each side into an Operand and picks a result type from both with resultType. It then computes in
 * double and fits the result with finish, which widens, rounds or raises Overflow.
 */
#include "tools/ScriptOperators.h"

#include "tools/ScriptCalendar.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptError.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace quillane {
namespace {

using T = ScriptType;

// An operand of arithmetic: Empty and Boolean count as Integer, numeric
// texts as Double.
struct Operand {
    T type;
    double value;
};

// Object and Array stop here with their errors. Null never arrives, because applyBinary and
// applyNegate return Null first.
Operand arithmeticOperand(const ScriptValue &v)
{
    switch (v.type()) {
    case T::Empty:
        return { T::Integer, 0 };
    case T::Boolean:
        return { T::Integer, v.number() };
    case T::String:
        // A numeric text takes part as Double, so "2" * 3 is Double 6.
        return { T::Double, toDouble(v) };
    case T::Object:
        throwScriptError(ScriptErrors::ObjectVariableNotSet);
    case T::Array:
        throwScriptError(ScriptErrors::TypeMismatch);
    default:
        return { v.type(), v.number() };
    }
}

bool either(const Operand &a, const Operand &b, T type)
{
    return a.type == type || b.type == type;
}

// The widest kind wins. Date + Integer is Date; Date - Date and Date * anything are Double; Single
// with Long or Currency is Double; two Bytes stay Byte.
T resultType(ScriptOperator op, const Operand &a, const Operand &b)
{
    if (either(a, b, T::Date)) {
        if (op == ScriptOperator::Multiply)
            return T::Double;
        if (op == ScriptOperator::Subtract && a.type == T::Date && b.type == T::Date)
            return T::Double;
        return T::Date;
    }
    if (either(a, b, T::Double))
        return T::Double;
    if (either(a, b, T::Single))
        return either(a, b, T::Long) || either(a, b, T::Currency) ? T::Double : T::Single;
    if (either(a, b, T::Currency))
        return T::Currency;
    if (either(a, b, T::Long))
        return T::Long;
    if (either(a, b, T::Integer))
        return T::Integer;
    return T::Byte;
}

// Fits a computed result into its type; whole-number types widen rather
// than wrap, Double never becomes infinite.
ScriptValue finish(T type, double r)
{
    // Byte 200 + 100 = 300 leaves Byte's 0..255 range and comes back as Integer. A Single past
    // FLT_MAX falls through to Double.
    switch (type) {
    case T::Byte:
        if (r >= 0 && r <= 255)
            return ScriptValue::number(T::Byte, r);
        return wholeNumber(r, T::Integer);
    case T::Integer:
        return wholeNumber(r, T::Integer);
    case T::Long:
        return wholeNumber(r, T::Long);
    case T::Single:
        if (std::fabs(r) <= FLT_MAX)
            return ScriptValue::number(T::Single, float(r));
        break; // beyond Single: Double
    case T::Currency:
        // Currency keeps four decimal places, with ties going to the even digit, before its range
        // is checked.
        r = roundHalfEven(r * 10000) / 10000;
        if (!(std::fabs(r) <= kMaxCurrency))
            throwScriptError(ScriptErrors::Overflow);
        return ScriptValue::number(T::Currency, r);
    case T::Date:
        // The negated test also catches NaN.
        if (!(r >= kMinDate && r < kMaxDateExclusive))
            throwScriptError(ScriptErrors::Overflow);
        return ScriptValue::number(T::Date, r);
    default:
        break;
    }
    if (!std::isfinite(r))
        throwScriptError(ScriptErrors::Overflow);
    return ScriptValue::number(T::Double, r);
}

ScriptValue arithmetic(ScriptOperator op, const ScriptValue &left, const ScriptValue &right)
{
    const Operand a = arithmeticOperand(left);
    const Operand b = arithmeticOperand(right);
    switch (op) {
    case ScriptOperator::Add:
        return finish(resultType(op, a, b), a.value + b.value);
    case ScriptOperator::Subtract:
        return finish(resultType(op, a, b), a.value - b.value);
    case ScriptOperator::Multiply:
        return finish(resultType(op, a, b), a.value * b.value);
    case ScriptOperator::Divide:
        // 0 / 0 is Overflow and any other x / 0 is Division by zero. Division always yields
        // Double, so 7 / 2 is 3.5.
        if (b.value == 0)
            throwScriptError(a.value == 0 ? ScriptErrors::Overflow : ScriptErrors::DivisionByZero);
        return finish(T::Double, a.value / b.value);
    case ScriptOperator::Power: {
        const double r = std::pow(a.value, b.value);
        // NaN, as from (-8) ^ 0.5, and 0 raised to a negative power are invalid calls; other
        // infinities become Overflow in finish.
        if (std::isnan(r) || (std::isinf(r) && a.value == 0))
            throwScriptError(ScriptErrors::InvalidCall);
        return finish(T::Double, r);
    }
    default: {
        // \ and Mod work on operands rounded to Long.
        const std::int64_t x = roundToLong(a.value);
        const std::int64_t y = roundToLong(b.value);
        if (y == 0)
            throwScriptError(ScriptErrors::DivisionByZero);
        const std::int64_t r = op == ScriptOperator::Modulo ? x % y : x / y;
        if (r > 2147483647)
            throwScriptError(ScriptErrors::Overflow);
        // The result is Integer only when both sides are integer-like, and Long otherwise.
        const bool narrow = isIntegerLike(left.type()) && isIntegerLike(right.type());
        return wholeNumber(double(r), narrow ? T::Integer : T::Long);
    }
    }
}

// Comparisons: numbers against numbers, texts against texts (binary), and
// a number is always less than a text.
ScriptValue compare(ScriptOperator op, const ScriptValue &left, const ScriptValue &right)
{
    if (left.is(T::Object) || right.is(T::Object))
        throwScriptError(ScriptErrors::ObjectVariableNotSet);
    if (left.is(T::Array) || right.is(T::Array))
        throwScriptError(ScriptErrors::TypeMismatch);
    const bool leftText = left.is(T::String);
    const bool rightText = right.is(T::String);
    int order = 0;
    // A text against Empty compares with "", so "" = Empty is True. A text against any other
    // non-text kind always ranks above it, so 5 < "1" is True.
    if (leftText || rightText) {
        if (leftText && rightText) {
            // The order is binary on UTF-16 code units, so "B" < "a" and "a" <> "A".
            order = left.text().compare(right.text(), Qt::CaseSensitive);
        } else if (left.is(T::Empty) || right.is(T::Empty)) {
            order = left.text().compare(right.text(), Qt::CaseSensitive); // Empty is ""
        } else {
            order = leftText ? 1 : -1;
        }
    } else {
        // Every non-text kind compares by its number().
        const double a = left.number();
        const double b = right.number();
        order = a < b ? -1 : a > b ? 1 : 0;
    }
    switch (op) {
    case ScriptOperator::Equal:
        return ScriptValue::boolean(order == 0);
    case ScriptOperator::NotEqual:
        return ScriptValue::boolean(order != 0);
    case ScriptOperator::Less:
        return ScriptValue::boolean(order < 0);
    case ScriptOperator::Greater:
        return ScriptValue::boolean(order > 0);
    case ScriptOperator::LessEqual:
        return ScriptValue::boolean(order <= 0);
    default:
        return ScriptValue::boolean(order >= 0);
    }
}

std::int32_t bits(const ScriptValue &v)
{
    if (v.is(T::Object))
        throwScriptError(ScriptErrors::ObjectVariableNotSet);
    return roundToLong(toDouble(v));
}

// The operators work on all 32 bits, which with True as -1 and False as 0 also gives the logical
// answers: True And False is -1 & 0 = 0. Imp is ~a | b.
std::int32_t logic(ScriptOperator op, std::int32_t a, std::int32_t b)
{
    switch (op) {
    case ScriptOperator::And:
        return a & b;
    case ScriptOperator::Or:
        return a | b;
    case ScriptOperator::Xor:
        return a ^ b;
    case ScriptOperator::Eqv:
        return ~(a ^ b);
    default:
        return ~a | b;
    }
}

// The result of a logical operator when one side is Null: known only where
// the other side decides it alone, Null otherwise.
ScriptValue logicWithNull(ScriptOperator op, const ScriptValue &left, const ScriptValue &right)
{
    const bool leftNull = left.is(T::Null);
    const ScriptValue &other = leftNull ? right : left;
    // Xor and Eqv always need both sides, so with one Null they give Null.
    if (other.is(T::Null) || op == ScriptOperator::Xor || op == ScriptOperator::Eqv)
        return ScriptValue::null();
    const std::int32_t b = bits(other);
    switch (op) {
    case ScriptOperator::And:
        // Null And 0 is the 0 side unchanged, keeping its kind, while Null And True is Null.
        // Likewise Null Or True is True.
        return b == 0 ? other : ScriptValue::null();
    case ScriptOperator::Or:
        return b == -1 ? other : ScriptValue::null();
    default: // Imp
        // Null Imp x is known only when x is True. x Imp Null is known only when x is False, and
        // then gives True, or -1 for a non-Boolean.
        if (leftNull)
            return b == -1 ? other : ScriptValue::null();
        if (b == 0)
            return other.is(T::Boolean) ? ScriptValue::boolean(true) : ScriptValue::number(T::Integer, -1);
        return ScriptValue::null();
    }
}

ScriptValue logical(ScriptOperator op, const ScriptValue &left, const ScriptValue &right)
{
    if (left.is(T::Null) || right.is(T::Null))
        return logicWithNull(op, left, right);
    const std::int32_t r = logic(op, bits(left), bits(right));
    // Two Booleans give a Boolean and two Bytes give a Byte cut to eight bits. Other pairs give
    // Integer if both are integer-like, and Long otherwise.
    if (left.is(T::Boolean) && right.is(T::Boolean))
        return ScriptValue::boolean(r != 0);
    if (left.is(T::Byte) && right.is(T::Byte))
        return ScriptValue::number(T::Byte, r & 0xFF);
    const bool narrow = isIntegerLike(left.type()) && isIntegerLike(right.type());
    return ScriptValue::number(narrow ? T::Integer : T::Long, r);
}

ScriptValue joined(const QString &left, const QString &right)
{
    // The combined length is checked before the text is built.
    requireTextLength(left.size() + right.size());
    return ScriptValue::string(left + right);
}

} // namespace

ScriptValue applyBinary(ScriptOperator op, const ScriptValue &left, const ScriptValue &right)
{
    switch (op) {
    case ScriptOperator::Concatenate:
        // Concatenation treats one Null as an empty text, so Null & "a" is "a"; only Null & Null
        // stays Null. Other values go through toText.
        if (left.is(T::Null) && right.is(T::Null))
            return ScriptValue::null();
        return joined(left.is(T::Null) ? QString() : toText(left), right.is(T::Null) ? QString() : toText(right));
    case ScriptOperator::Is:
        // Is needs objects on both sides.
        if (!left.is(T::Object) || !right.is(T::Object))
            throwScriptError(ScriptErrors::ObjectRequired);
        return ScriptValue::boolean(true); // Nothing is the only object
    case ScriptOperator::And:
    case ScriptOperator::Or:
    case ScriptOperator::Xor:
    case ScriptOperator::Eqv:
    case ScriptOperator::Imp:
        return logical(op, left, right);
    default:
        break;
    }
    // The logical operators above handle Null themselves; every remaining operator gives Null if
    // either side is Null.
    if (left.is(T::Null) || right.is(T::Null))
        return ScriptValue::null();
    switch (op) {
    case ScriptOperator::Equal:
    case ScriptOperator::NotEqual:
    case ScriptOperator::Less:
    case ScriptOperator::Greater:
    case ScriptOperator::LessEqual:
    case ScriptOperator::GreaterEqual:
        return compare(op, left, right);
    case ScriptOperator::Add:
        // + joins only when both sides are texts; "1" + 2 goes to arithmetic and gives Double 3.
        if (left.is(T::String) && right.is(T::String))
            return joined(left.text(), right.text());
        return arithmetic(op, left, right);
    default:
        return arithmetic(op, left, right);
    }
}

ScriptValue applyNegate(const ScriptValue &value)
{
    if (value.is(T::Null))
        return value;
    const Operand a = arithmeticOperand(value);
    switch (a.type) {
    // A negated Byte becomes Integer, as Byte has no negative values: -(Byte 5) is Integer -5.
    case T::Byte:
    case T::Integer:
        return wholeNumber(-a.value, T::Integer);
    case T::Long:
        return wholeNumber(-a.value, T::Long);
    default:
        // Other kinds go through finish, so a negated Date is checked against the date range and a
        // Currency is rounded again.
        return finish(a.type, -a.value);
    }
}

ScriptValue applyNot(const ScriptValue &value)
{
    switch (value.type()) {
    case T::Null:
        return value;
    case T::Boolean:
        return ScriptValue::boolean(value.number() == 0);
    case T::Byte:
        // Byte stays Byte by masking to eight bits, so Not 5 is 250.
        return ScriptValue::number(T::Byte, ~std::int32_t(value.number()) & 0xFF);
    case T::Empty:
    case T::Integer:
        return ScriptValue::number(T::Integer, ~std::int32_t(value.number()));
    default:
        // Everything else, texts and doubles included, is rounded to a whole number and inverted
        // as Long.
        return ScriptValue::number(T::Long, ~bits(value));
    }
}

} // namespace quillane
