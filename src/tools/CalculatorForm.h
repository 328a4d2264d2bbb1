#pragma once

#include "tools/Calculator.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillane {

class CalculatorMemory;
class MultiLineField;

// "Checkbook Calc.": a floating window in which the user types or clicks an
// expression together and evaluates it. The window deletes itself when
// closed; the memory it is given outlives it.
class CalculatorForm : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorForm(CalculatorMemory &memory, QWidget *parent = nullptr);

    MultiLineField *Text1; // the expression
    QLineEdit *Text3; // the X value, never visible
    QLabel *Result;
    QPushButton *Command1; // "Enter"
    QPushButton *DelButton;
    QPushButton *BSButton;
    QPushButton *CLRButton;
    QPushButton *MemoryRecall;
    QPushButton *MemoryPlus;
    QPushButton *MemoryMinus;
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    std::array<QPushButton *, 10> Num {}; // by digit
    QPushButton *NumPeriod;
    std::array<QPushButton *, 10> Operator {}; // + - ( x / ) \ % ^ X
    QPushButton *CalculateButton; // "="

    void evaluate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void createKeys();
    void insertKey(const QString &caption);
    void backspace();
    void deleteCharacter();
    void clearAll();
    void applyEdit(const std::optional<Calculator::Edit> &edit);

    CalculatorMemory &m_memory;
    Calculator m_calculator;
};

} // namespace quillane
