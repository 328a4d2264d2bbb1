#pragma once

#include "tools/ScriptError.h"
#include "tools/ScriptFunctions.h"
#include "tools/ScriptParser.h"
#include "tools/ScriptProgram.h"
#include "tools/ScriptRandom.h"
#include "tools/ScriptValue.h"

#include <QHash>
#include <QString>

#include <optional>

namespace quillane {

// A small engine for expressions in VBScript syntax: one per calculator
// window, holding that window's variables and random sequence. It runs only
// the assignment "name = expression" and plain expressions; names are
// case-insensitive and unknown names read as Empty.
class ScriptEvaluator : private ScriptHost {
public:
    // How deep Eval may call Eval: as deep as parentheses may nest, beyond
    // it Out of stack space.
    static constexpr int kMaxEvalNesting = ScriptParser::kMaxNesting;


    // Runs "name = expression"; false on an error (see lastError()).
    bool execute(const QString &statement);
    // The expression's value; nullopt on an error (see lastError()).
    std::optional<ScriptValue> evaluate(const QString &expression);
    // The expression's value converted to a double as the calculator needs
    // it: a text that is no number is Type mismatch, Null is Invalid use of Null.
    std::optional<double> evaluateNumber(const QString &expression);

    // The description of the last failure, as the engine gives it.
    const ScriptError &lastError() const { return m_lastError; }

    ScriptValue variable(const QString &name) const;

private:
    ScriptRandom &random() override { return m_random; }
    ScriptValue evaluateNested(const QString &expression) override;
    ScriptValue run(const ScriptProgram &program);
    ScriptValue load(const QString &name);
    ScriptValue call(const QString &name, const ScriptValue *arguments, int count);

    QHash<QString, ScriptValue> m_variables; // by lower-case name
    ScriptRandom m_random;
    ScriptError m_lastError;
    int m_evalDepth = 0;
};

} // namespace quillane
