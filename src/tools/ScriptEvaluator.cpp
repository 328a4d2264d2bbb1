/*
 * Evaluates VBScript-style text by compiling it with ScriptParser into a ScriptProgram and running
 * that program on a value stack. Operators come from ScriptOperators and built-in functions from
 * the function tables. Each function call receives this evaluator as its ScriptHost, which is how
 * Eval reaches the nesting counter and Rnd reaches the random sequence. Variables live in a hash
 * keyed by lower-cased name. Any ScriptException raised while parsing or running is caught at the
 * public entry points and kept as the last error.
 */
#include "tools/ScriptEvaluator.h"

#include "tools/ScriptConversions.h"
#include "tools/ScriptFunctions.h"
#include "tools/ScriptOperators.h"
#include "tools/ScriptParser.h"

#include <vector>

namespace quillane {

bool ScriptEvaluator::execute(const QString &statement)
{
    try {
        QString target;
        const ScriptProgram program = ScriptParser::parseAssignment(statement, &target);
        const ScriptValue value = run(program);
        // The value is computed first, so a failing expression or a refused name leaves every
        // variable as it was. Names of built-in functions and constants cannot be assigned.
        if (findScriptFunction(target) || findScriptConstant(target))
            throwScriptError(ScriptErrors::WrongArgumentCount, -1, target);
        m_variables.insert(target.toLower(), value);
        return true;
    } catch (const ScriptException &e) {
        m_lastError = e.error;
        return false;
    }
}

std::optional<ScriptValue> ScriptEvaluator::evaluate(const QString &expression)
{
    try {
        return run(ScriptParser::parseExpression(expression));
    } catch (const ScriptException &e) {
        m_lastError = e.error;
        return std::nullopt;
    }
}

std::optional<double> ScriptEvaluator::evaluateNumber(const QString &expression)
{
    const std::optional<ScriptValue> value = evaluate(expression);
    if (!value)
        return std::nullopt;
    try {
        // Adding +0.0 turns -0.0 into +0.0, since -0.0 + 0.0 is +0.0, and leaves every other value
        // unchanged. The conversion can throw, so it has its own catch.
        return toDouble(*value) + 0.0; // never -0
    } catch (const ScriptException &e) {
        m_lastError = e.error;
        return std::nullopt;
    }
}

ScriptValue ScriptEvaluator::variable(const QString &name) const
{
    // A missing name gives a default ScriptValue, the Empty that unknown names read as.
    return m_variables.value(name.toLower());
}

ScriptValue ScriptEvaluator::evaluateNested(const QString &expression)
{
    // Each level parses and runs on the C++ stack, so the depth is bounded.
    if (m_evalDepth >= kMaxEvalNesting)
        throwScriptError(ScriptErrors::OutOfStackSpace);
    // The guard raises the depth on entry and lowers it on any exit, including an exception from
    // the nested parse or run, so a failed Eval does not leave the count raised. The error itself
    // passes on to the outer execute or evaluate, which records it.
    struct Level {
        int &depth;
        explicit Level(int &d)
            : depth(++d)
        {
        }
        ~Level() { --depth; }
    } level(m_evalDepth);
    return run(ScriptParser::parseExpression(expression));
}

ScriptValue ScriptEvaluator::run(const ScriptProgram &program)
{
    std::vector<ScriptValue> stack;
    // Each instruction pushes a value or replaces the top values with one result, so a well-formed
    // program ends with its value alone on top.
    for (const ScriptInstruction &step : program.code) {
        switch (step.code) {
        case ScriptInstruction::Code::Push:
            stack.push_back(program.constants[step.index]);
            break;
        case ScriptInstruction::Code::Load:
            stack.push_back(load(program.names[step.index]));
            break;
        case ScriptInstruction::Code::Call: {
            // The last step.arguments values are handed over in place, in the order they were
            // pushed, and the result is taken before they are popped. For example, stack [x, 1, 2]
            // with two arguments passes 1 then 2, and the result replaces both.
            const std::size_t first = stack.size() - step.arguments;
            ScriptValue result = call(program.names[step.index], stack.data() + first, step.arguments);
            stack.resize(first);
            stack.push_back(std::move(result));
            break;
        }
        case ScriptInstruction::Code::Negate:
            stack.back() = applyNegate(stack.back());
            break;
        case ScriptInstruction::Code::Not:
            stack.back() = applyNot(stack.back());
            break;
        case ScriptInstruction::Code::Binary: {
            // The right operand is on top: for a stack [a, b] this computes a op b and leaves one
            // value in place of a.
            ScriptValue right = std::move(stack.back());
            stack.pop_back();
            stack.back() = applyBinary(step.op, stack.back(), right);
            break;
        }
        }
    }
    return stack.back();
}

ScriptValue ScriptEvaluator::load(const QString &name)
{
    // A bare function name is a call with no arguments, so Rnd works without parentheses; one that
    // needs arguments fails the count check. Functions are found before constants, and constants
    // before variables.
    if (const ScriptFunction *f = findScriptFunction(name))
        return callScriptFunction(*f, nullptr, 0, *this);
    if (const std::optional<ScriptValue> constant = findScriptConstant(name))
        return *constant;
    return m_variables.value(name.toLower()); // undeclared names are Empty
}

ScriptValue ScriptEvaluator::call(const QString &name, const ScriptValue *arguments, int count)
{
    if (const ScriptFunction *f = findScriptFunction(name))
        return callScriptFunction(*f, arguments, count, *this);
    // Neither variables nor constants can be called or indexed here.
    throwScriptError(ScriptErrors::TypeMismatch, -1, name);
}

} // namespace quillane
