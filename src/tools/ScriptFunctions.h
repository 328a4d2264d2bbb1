#pragma once

#include "tools/ScriptValue.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quillane {

class ScriptRandom;

// What a built-in function may reach of the engine that calls it.
class ScriptHost {
public:
    virtual ScriptRandom &random() = 0;
    // Eval: the text as an expression of this same engine.
    virtual ScriptValue evaluateNested(const QString &expression) = 0;

protected:
    ~ScriptHost() = default;
};

// The built-in functions an expression may call (Abs, Left, DateAdd, …).
struct ScriptFunction {
    using Body = ScriptValue (*)(const ScriptValue *arguments, int count, ScriptHost &host);
    const char *name;
    int minimumArguments;
    int maximumArguments;
    Body body;
    // A leading argument that only a longer call gives (InStr's start):
    // it may be left out when the call has this many arguments or more.
    int optionalFirstFrom = 0;

    // Whether the argument at index may be left out between commas: only
    // those with a default may.
    bool mayLeaveOut(int index, int count) const
    {
        return index >= minimumArguments
            || (index == 0 && optionalFirstFrom > 0 && count >= optionalFirstFrom);
    }
};

// By name, in any case; nullptr when there is no such function.
const ScriptFunction *findScriptFunction(QStringView name);

// Checks the argument count (450 otherwise) and calls the function.
ScriptValue callScriptFunction(
    const ScriptFunction &function, const ScriptValue *arguments, int count, ScriptHost &host);

// The engine's named constants (vbTrue, vbObjectError, vbCrLf, …).
std::optional<ScriptValue> findScriptConstant(QStringView name);

} // namespace quillane
