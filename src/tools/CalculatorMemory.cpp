/*
 * Keeps the calculator's memory as one double that changes by reading result text; recall empties
 * it.
 */
#include "tools/CalculatorMemory.h"

#include "common/NumberText.h"
#include "tools/ScriptConversions.h"

#include <cmath>

namespace quillane {

void CalculatorMemory::add(const QString &resultText)
{
    change(resultText, 1);
}

void CalculatorMemory::subtract(const QString &resultText)
{
    change(resultText, -1);
}

void CalculatorMemory::change(const QString &resultText, double sign)
{
    const NumericText n = readNumericText(resultText);
    if (n.status != NumericText::Status::Number)
        return;
    // Example: with memory 5, M- on "2" gives 5 + (-1 × 2) = 3.
    const double sum = m_value + sign * n.value;
    if (std::isfinite(sum)) // an overflow is ignored like any other failure
        m_value = sum;
}

QString CalculatorMemory::recall()
{
    // Falls back to "0" when numberText yields no text. The reset happens only after the text has
    // been taken.
    const QString text = numberText(m_value).value_or(QStringLiteral("0"));
    m_value = 0;
    return text;
}

} // namespace quillane
