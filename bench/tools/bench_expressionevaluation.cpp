// How long the calculator takes for one Enter: "X=<x>", then the expression,
// converted to the number it shows. Expressions with text and date functions
// are measured beside plain arithmetic, the calculator's everyday input, and
// against the one-millisecond mark a keypress must stay well under.

#include "tools/Calculator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>

using namespace quillane;

namespace {

constexpr int kEvaluations = 2000;
constexpr int kRounds = 5;
constexpr double kBudgetMicroseconds = 1000;

struct Case {
    const char *what;
    const char *expression;
};

const Case kCases[] = {
    { "plain arithmetic (peer)", "(X+2.5)*3/4 - 1 mod 3 + Sqr(16)" },
    { "days between two dates", "DateDiff(\"d\", #1/1/2026#, #3/1/2026#)" },
    { "weekday of a due date", "Weekday(DateAdd(\"m\", 1, #1/31/2026#))" },
    { "number pulled out of a text", "CDbl(Mid(\"Check 1234.50\", InStr(\"Check 1234.50\", \" \") + 1)) * X" },
    { "text functions and &", "Len(Trim(\"  \" & UCase(Left(\"hello world\", 5)) & \"  \")) + X" },
    { "formatted amount read back", "FormatCurrency(1234.5 * X) * 1" },
    { "Eval of a text expression", "Eval(\"X*2 + \" & Year(#1/31/2026#))" },
};

// Best of a few rounds, in microseconds per evaluation.
double microsecondsPerEvaluation(const char *expression, bool *ok)
{
    Calculator calculator;
    const QString text = QString::fromUtf8(expression);
    double fastest = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kEvaluations; ++i)
            *ok = calculator.evaluate(QStringLiteral("2.5"), text).ok && *ok;
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e3 / kEvaluations);
    }
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("One evaluation through the calculator (best of %d rounds of %d):\n", kRounds, kEvaluations);
    double peer = 0;
    bool allOk = true;
    for (const Case &c : kCases) {
        bool ok = true;
        const double us = microsecondsPerEvaluation(c.expression, &ok);
        if (peer == 0)
            peer = us;
        std::printf("  %-30s %8.2f us  %5.2fx arithmetic  %5.1f%% of %.0f us%s\n", c.what, us, us / peer,
            100 * us / kBudgetMicroseconds, kBudgetMicroseconds, ok ? "" : "  (failed to evaluate)");
        allOk = allOk && ok;
    }
    return allOk ? 0 : 1;
}
