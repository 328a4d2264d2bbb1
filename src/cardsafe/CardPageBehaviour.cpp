/*
 * Watches the card page's fields through an event filter. A left double-click on one of the five
 * titles, or on row 2's account or phone field, empties that cell. Any key pressed in row 2's
 * phone field first sets row 2's expiration to the value plusSum gives for the phone text, row 1's
 * card name and row 2's account.
 */
#include "cardsafe/CardPageBehaviour.h"

#include "cardsafe/CardPageLayout.h"
#include "cardsafe/PlusSum.h"
#include "cardsafe/frmCheck4.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>

namespace quillane {
namespace {

// Cells count row by row, five per row: cell 1 is row 1's card name, and cells 7, 9 and 10 are row
// 2's account, phone and expiration.
constexpr int kRowOneCardName = 1;
constexpr int kRowTwoAccount = 7;
constexpr int kRowTwoPhone = 9;
constexpr int kRowTwoExpiration = 10;

} // namespace

CardPageBehaviour::CardPageBehaviour(frmCheck4 &page)
    : m_page(page)
{
    setObjectName(QStringLiteral("CardPageBehaviour"));
    for (int cell = cardlayout::kFirstTitle; cell <= cardlayout::kCellCount; ++cell) {
        // A multi-line field receives its mouse events on its viewport.
        QWidget *viewport = static_cast<QAbstractScrollArea *>(page.field(cell))->viewport();
        m_emptiedByDoubleClick.insert(viewport, cell);
        viewport->installEventFilter(this);
    }
    // These two fields take the filter on themselves; only the titles are reached through their
    // viewports.
    for (int cell : { kRowTwoAccount, kRowTwoPhone }) {
        m_emptiedByDoubleClick.insert(page.field(cell), cell);
        page.field(cell)->installEventFilter(this);
    }
    m_sumKeyField = page.field(kRowTwoPhone);
}

bool CardPageBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Acts on the text as it stands before the key reaches the field.
        if (watched == m_sumKeyField)
            sumRowTwo();
        break;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // value() gives 0 for an object not in the map, and 0 is no cell, so any other object
            // is left alone.
            if (const int cell = m_emptiedByDoubleClick.value(watched))
                m_page.setFieldText(cell, QString());
        }
        break;
    default:
        break;
    }
    // Returning false lets every event go on to the field, so typing and the field's own
    // double-click handling still happen.
    return false;
}

void CardPageBehaviour::sumRowTwo()
{
    const std::optional<QString> sum = plusSum(
        m_page.fieldText(kRowTwoPhone), m_page.fieldText(kRowOneCardName), m_page.fieldText(kRowTwoAccount));
    // When plusSum gives no value, the expiration cell is left as it is.
    if (sum)
        m_page.setFieldText(kRowTwoExpiration, *sum);
}

} // namespace quillane
