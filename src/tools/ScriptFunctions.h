#pragma once

#include "tools/ScriptValue.h"

#include <QStringView>

#include <optional>

namespace quillane {

class ScriptRandom;

// The built-in functions an expression may call (Abs, Sin, Round, CInt, …).
struct ScriptFunction {
    using Body = ScriptValue (*)(const ScriptValue *arguments, int count, ScriptRandom &random);
    const char *name;
    int minimumArguments;
    int maximumArguments;
    Body body;
};

// By name, in any case; nullptr when there is no such function.
const ScriptFunction *findScriptFunction(QStringView name);

// Checks the argument count (450 otherwise) and calls the function.
ScriptValue callScriptFunction(
    const ScriptFunction &function, const ScriptValue *arguments, int count, ScriptRandom &random);

// The engine's named constants (vbTrue, vbObjectError, vbCrLf, …).
std::optional<ScriptValue> findScriptConstant(QStringView name);

} // namespace quillane
