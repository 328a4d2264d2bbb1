// Feeds arbitrary text to the expression engine the way the calculator does.
// Whatever the text, the engine must answer with a finite number or with an
// error that has a number and a description: no crash, no hang, no inf/NaN.

#include "common/NumberText.h"
#include "tools/Calculator.h"
#include "tools/ScriptEvaluator.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkOutcome(const quillane::ScriptEvaluator &engine, const std::optional<double> &value)
{
    if (value) {
        check(std::isfinite(*value));
        check(quillane::numberText(*value).has_value());
    } else {
        check(engine.lastError().number != 0);
        check(!engine.lastError().description.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // The engine alone, with X holding a value of each kind in turn.
    quillane::ScriptEvaluator engine;
    for (const char *x : { "X=2.5", "X=-32768", "X=1E+300" }) {
        check(engine.execute(QString::fromLatin1(x)));
        checkOutcome(engine, engine.evaluateNumber(text));
    }
    // The same engine keeps its state: a second run must behave as well.
    checkOutcome(engine, engine.evaluateNumber(text));
    // The text through Eval, with whatever it yields turned into text.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        QString quoted = text;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        checkOutcome(engine, engine.evaluateNumber(QStringLiteral("Len(Eval(\"%1\") & \"\")").arg(quoted)));
    }
    engine.execute(text); // statements other than "X=…" are errors, not crashes

    // The calculator's own steps, with the text as expression and as X value.
    quillane::Calculator calculator;
    for (const quillane::Calculator::Evaluation &e : { calculator.evaluate(QStringLiteral("0.0"), text),
             calculator.evaluate(text, QStringLiteral("X*2")) }) {
        check(e.ok ? !e.resultText.isEmpty() : !e.message.isEmpty());
        check(e.ok || e.resultText == quillane::Calculator::invalidExpressionText());
    }
    return 0;
}
