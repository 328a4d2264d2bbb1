#pragma once

#include "tools/CalculatorMemory.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace quillane {

class CalculatorForm;
class frmCalendar;

// Opens the desk tools for the register page's "Calculator" and "Calendar"
// buttons: each window exists at most once, pressing again brings the open
// one to the front, and the calculator memory lives as long as this object
// (the application keeps one for its whole run).
class DeskTools : public QObject {
    Q_OBJECT
public:
    // `owner` (may be null) is the window the tools float above; they close
    // with it.
    explicit DeskTools(QWidget *owner = nullptr, QObject *parent = nullptr);
    ~DeskTools() override;

    CalculatorMemory &calculatorMemory() { return m_memory; }
    // The open windows, or nullptr.
    CalculatorForm *calculator() const;
    frmCalendar *calendar() const;

public slots:
    CalculatorForm *showCalculator();
    frmCalendar *showCalendar();

private:
    QPointer<QWidget> m_owner;
    CalculatorMemory m_memory;
    QPointer<CalculatorForm> m_calculator;
    QPointer<frmCalendar> m_calendar;
};

} // namespace quillane
