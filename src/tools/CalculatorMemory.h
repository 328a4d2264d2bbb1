#pragma once

#include <QString>

namespace quillane {

// The calculator's one-value memory. It outlives the calculator window: the
// application keeps one for its whole run (see DeskTools).
class CalculatorMemory {
public:
    double value() const { return m_value; }

    // "M+" and "M-": the result text read as a number; a text that is no
    // number (empty, " Invalid Expression!") leaves the memory unchanged.
    void add(const QString &resultText);
    void subtract(const QString &resultText);
    // "MR": the memory in its shortest form; the memory becomes 0.
    QString recall();

private:
    void change(const QString &resultText, double sign);

    double m_value = 0;
};

} // namespace quillane
