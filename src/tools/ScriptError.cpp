/*
 * Turns an error number into a ScriptError carrying its English description and the position, and
 * throws it wrapped in ScriptException.
 */
#include "tools/ScriptError.h"

namespace quillane {
namespace {

struct Description {
    int number;
    const char *text;
};

// Each number appears once; a number not listed gets a generic description.
constexpr Description kDescriptions[] = {
    { ScriptErrors::InvalidCall, "Invalid procedure call or argument" },
    { ScriptErrors::Overflow, "Overflow" },
    { ScriptErrors::OutOfMemory, "Out of memory" },
    { ScriptErrors::SubscriptOutOfRange, "Subscript out of range" },
    { ScriptErrors::DivisionByZero, "Division by zero" },
    { ScriptErrors::TypeMismatch, "Type mismatch" },
    { ScriptErrors::OutOfStackSpace, "Out of stack space" },
    { ScriptErrors::ObjectVariableNotSet, "Object variable not set" },
    { ScriptErrors::InvalidUseOfNull, "Invalid use of Null" },
    { ScriptErrors::ObjectRequired, "Object required" },
    { ScriptErrors::ArgumentNotOptional, "Argument not optional" },
    { ScriptErrors::WrongArgumentCount, "Wrong number of arguments or invalid property assignment" },
    { ScriptErrors::SyntaxError, "Syntax error" },
    { ScriptErrors::ExpectedCloseParen, "Expected ')'" },
    { ScriptErrors::ExpectedEndOfStatement, "Expected end of statement" },
    { ScriptErrors::InvalidCharacter, "Invalid character" },
    { ScriptErrors::UnterminatedString, "Unterminated string constant" },
};

} // namespace

ScriptError ScriptError::fromNumber(int number, int position, const QString &name)
{
    ScriptError error;
    error.number = number;
    error.position = position;
    // Scans the whole table; the numbers are distinct, so at most one entry matches.
    for (const Description &d : kDescriptions) {
        if (d.number == number)
            error.description = QString::fromLatin1(d.text);
    }
    // An unknown number still gets a description, so the description is never empty.
    if (error.description.isEmpty())
        error.description = QStringLiteral("Unknown runtime error");
    // The engine names the culprit where it knows one: "Type mismatch: 'foo'".
    if (!name.isEmpty())
        error.description += QStringLiteral(": '%1'").arg(name);
    return error;
}

void throwScriptError(int number, int position, const QString &name)
{
    // Errors travel as ScriptException holding the built ScriptError; a position of -1 marks an
    // error found at run time.
    throw ScriptException { ScriptError::fromNumber(number, position, name) };
}

} // namespace quillane
