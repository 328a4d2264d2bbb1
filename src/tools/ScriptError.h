#pragma once

#include <QString>

namespace quillane {

// An error as the script engine reports it: VBScript's number and English
// description, and where in the text it was found (-1 when at run time).
struct ScriptError {
    int number = 0;
    QString description;
    int position = -1;

    static ScriptError fromNumber(int number, int position = -1, const QString &name = {});
};

// How errors travel inside the evaluator; never leaves ScriptEvaluator.
struct ScriptException {
    ScriptError error;
};

[[noreturn]] void throwScriptError(int number, int position = -1, const QString &name = {});

namespace ScriptErrors {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int OutOfMemory = 7;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int OutOfStackSpace = 28;
inline constexpr int ObjectVariableNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int ObjectRequired = 424;
inline constexpr int ArgumentNotOptional = 449;
inline constexpr int WrongArgumentCount = 450;
inline constexpr int SyntaxError = 1002;
inline constexpr int ExpectedCloseParen = 1006;
inline constexpr int ExpectedEndOfStatement = 1025;
inline constexpr int InvalidCharacter = 1032;
inline constexpr int UnterminatedString = 1033;
} // namespace ScriptErrors

} // namespace quillane
