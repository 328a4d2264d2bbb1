/*
 * Connects the register page's field signals, widget events and Timer2 to the rules in
 * RegisterEntryAids and RegisterRecalculation. Each field change reaches fieldChanged. It
 * recalculates when the field feeds the balances, unless a Batch is open or a recalculation is
 * already writing. The marks that result then go to RegisterFieldTints. An event filter on each
 * row's Sign and Date fields and on the three labels turns key presses, clicks and double-clicks
 * into entry aids, and never consumes the events. startCarry stores a balance and starts Timer2;
 * its tick writes that balance, and cancelCarry and showCarryOfOpenedPage stop the timer first.
 */
#include "register/RegisterPageBehaviour.h"

#include "common/LineFieldFit.h"
#include "register/RegisterEntryAids.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterRecalculation.h"
#include "register/frmCheck2.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

namespace quillane {
namespace {

using Column = RegisterGrid::Column;

// Only these fields feed the recalculation (a typed-over sign or balance
// must be put right again, too).
bool feedsRecalculation(int number)
{
    if (number == RegisterGrid::kStartingBalanceField)
        return true;
    const std::optional<RegisterGrid::Cell> cell = RegisterGrid::cellOfField(number);
    // A field outside the grid, other than the starting balance, never feeds it. So do Check
    // number, Date and Description cells.
    return cell
        && (cell->column == Column::Payment || cell->column == Column::Deposit || cell->column == Column::Sign
            || cell->column == Column::Balance);
}

bool isLeftButton(QEvent *event)
{
    // Only reached from mouse button events in eventFilter, so the cast matches the event's real
    // type.
    return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
}

} // namespace

RegisterPageBehaviour::Batch::Batch(RegisterPageBehaviour &behaviour)
    : m_behaviour(behaviour)
{
    // Batches nest. Only the counter matters, so an inner batch closing does not recalculate.
    ++m_behaviour.m_batchDepth;
}

RegisterPageBehaviour::Batch::~Batch()
{
    // The outermost batch closing runs one pass for every change made while the batches were open.
    if (--m_behaviour.m_batchDepth == 0)
        m_behaviour.recalculate();
}

RegisterPageBehaviour::RegisterPageBehaviour(frmCheck2 &page)
    : m_page(page)
    , m_texts(page)
    , m_tints(page)
{
    setObjectName(QStringLiteral("RegisterPageBehaviour"));
    // Rows are numbered from 1. A QHash lookup of a widget not in the map therefore gives 0, which
    // clicked and doubleClicked read as "not this kind of field".
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        QWidget *sign = page.field(RegisterGrid::field(row, Column::Sign));
        QWidget *date = page.field(RegisterGrid::field(row, Column::Date));
        m_signRows.insert(sign, row);
        m_dateRows.insert(date, row);
        sign->installEventFilter(this);
        date->installEventFilter(this);
    }
    for (QLabel *label : { page.Label1, page.Label2, page.Label3 })
        label->installEventFilter(this);

    connect(&page, &frmCheck2::fieldTextChanged, this, &RegisterPageBehaviour::fieldChanged);
    // The carry runs on Timer2's tick; startCarry sets what the tick writes.
    connect(page.Timer2, &QTimer::timeout, this, &RegisterPageBehaviour::carryLastBalance);
}

void RegisterPageBehaviour::recalculate()
{
    // The recalculation's own writes come back through fieldTextChanged. This flag, together with
    // the check in fieldChanged, stops them from starting a nested pass.
    if (m_recalculating)
        return;
    m_recalculating = true;
    m_recalculation.recalculate(m_texts);
    m_recalculating = false;
    // Tints are applied after the flag is cleared. Tinting changes only colours and tooltips, not
    // field texts.
    m_tints.show(m_recalculation.marks());
}

void RegisterPageBehaviour::fieldChanged(int number)
{
    // Writes made by the recalculation itself, and changes inside a batch,
    // need no pass of their own.
    if (m_batchDepth == 0 && !m_recalculating && feedsRecalculation(number))
        recalculate();
}

void RegisterPageBehaviour::restoreCarriedBalance()
{
    RegisterEntryAids::carriedBalanceClicked(
        m_texts, { m_page.Label1->text(), m_page.Label2->text(), m_page.Label3->text() });
}

QString RegisterPageBehaviour::lastShownBalance() const
{
    return RegisterEntryAids::lastShownBalance(m_texts);
}

void RegisterPageBehaviour::startCarry(const QString &lastBalance, bool afterSavedPage)
{
    // Both values are read by carryLastBalance when the timer fires. A later startCarry before the
    // tick replaces them.
    m_carried = lastBalance;
    m_carryAfterSavedPage = afterSavedPage;
    m_page.Timer2->start();
}

void RegisterPageBehaviour::cancelCarry()
{
    m_page.Timer2->stop();
    // Clearing the flag means a timer started again later does not announce a new page unless
    // startCarry asks for it.
    m_carryAfterSavedPage = false;
}

void RegisterPageBehaviour::showCarryOfOpenedPage()
{
    cancelCarry();
    // The opened page's own starting balance is shown in Label2. An empty one also empties the
    // "Last Balance" caption in Label1.
    const QString start = m_page.fieldText(RegisterGrid::kStartingBalanceField);
    m_page.Label2->setText(start);
    m_page.Label1->setText(start.trimmed().isEmpty() ? QString() : RegisterEntryAids::kLastBalanceCaption);
    m_page.Label3->clear();
}

void RegisterPageBehaviour::carryLastBalance()
{
    // Stopped first, so each startCarry leads to one tick at most.
    m_page.Timer2->stop();
    RegisterEntryAids::CarryState state { m_page.Label1->text(), m_page.Label2->text(),
        m_page.Label3->text() };
    RegisterEntryAids::carryLastBalance(m_texts, state, m_carried);
    m_page.Label1->setText(state.label1);
    m_page.Label2->setText(state.label2);
    m_page.Label3->setText(state.label3);
    // std::exchange reads the flag and resets it in one step, so a new page is announced only once
    // per saved full page.
    if (std::exchange(m_carryAfterSavedPage, false))
        emit m_page.newPageStarted();
}

bool RegisterPageBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Row 1's sign acts before the key's character reaches the field.
        if (m_signRows.value(watched) == 1)
            RegisterEntryAids::firstSignKeyPressed(m_texts);
        break;
    case QEvent::MouseButtonDblClick:
        if (isLeftButton(event)) {
            // Qt ends a double-click with a second release; that is no click.
            m_doubleClicked = watched;
            doubleClicked(watched);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (isLeftButton(event)) {
            // A release is a click only when it does not end a double-click and falls inside the
            // widget's own rect; releasing after dragging off the field is no click.
            const bool endsDoubleClick = m_doubleClicked == watched;
            m_doubleClicked = nullptr;
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (!endsDoubleClick && static_cast<QWidget *>(watched)->rect().contains(at))
                clicked(watched);
        }
        break;
    default:
        break;
    }
    // Never consumes an event, so the fields and labels still get their normal handling.
    return false;
}

void RegisterPageBehaviour::clicked(QObject *watched)
{
    // Only sign fields, date fields and the three labels are watched. A widget in neither map is
    // therefore a label.
    if (const int row = m_signRows.value(watched))
        RegisterEntryAids::signClicked(m_texts, row);
    else if (const int dateRow = m_dateRows.value(watched))
        RegisterEntryAids::dateClicked(m_texts, dateRow, [field = qobject_cast<QLineEdit *>(watched)](
                                                             const QString &text) {
            // A date widget that is not a QLineEdit has no width to check, so any text is taken to
            // fit.
            return !field || textFitsLineField(field, text);
        });
    else
        restoreCarriedBalance(); // Label1, Label2 or Label3
}

void RegisterPageBehaviour::doubleClicked(QObject *watched)
{
    // A double-click on any other row's sign does nothing here. dateDoubleClicked gives no field
    // for row 1, so the focus stays where it is.
    if (m_signRows.value(watched) == 1) {
        RegisterEntryAids::firstSignDoubleClicked(m_texts);
    } else if (const int row = m_dateRows.value(watched)) {
        if (const std::optional<int> focus = RegisterEntryAids::dateDoubleClicked(m_texts, row))
            m_page.field(*focus)->setFocus(Qt::MouseFocusReason);
    }
}

} // namespace quillane
