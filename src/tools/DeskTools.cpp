#include "tools/DeskTools.h"

#include "common/MenuShortcutKeys.h"
#include "common/WindowPlacement.h"
#include "tools/CalculatorForm.h"
#include "tools/frmCalendar.h"

namespace quillane {
namespace {

void bringToFront(QWidget *window, const QWidget *owner)
{
    // Wherever the window system puts it, it opens on the frame's screen.
    keepInsideOwnerScreen(window, owner);
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

DeskTools::DeskTools(QWidget *owner, QObject *parent)
    : QObject(parent)
    , m_owner(owner)
{
}

DeskTools::~DeskTools()
{
    // The calculator holds on to our memory: it must not outlive it.
    delete m_calculator;
    delete m_calendar;
}

CalculatorForm *DeskTools::calculator() const
{
    return m_calculator;
}

frmCalendar *DeskTools::calendar() const
{
    return m_calendar;
}

CalculatorForm *DeskTools::showCalculator()
{
    if (!m_calculator) {
        m_calculator = new CalculatorForm(m_memory, m_owner);
        shareMenuShortcuts(m_calculator, m_owner);
    }
    bringToFront(m_calculator, m_owner);
    return m_calculator;
}

frmCalendar *DeskTools::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new frmCalendar(m_owner);
        shareMenuShortcuts(m_calendar, m_owner);
    }
    bringToFront(m_calendar, m_owner);
    return m_calendar;
}

} // namespace quillane
