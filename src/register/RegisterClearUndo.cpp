/*
 * Keeps a copy of the page's field texts and its three labels just before the page is emptied, and
 * shows a bar over the page while that copy can be brought back. RegisterPageCommands calls
 * keepPageBeforeClearing before it empties any field. While a copy is held, the event filter on
 * the page and on every field turns the undo key into undo. An edit, an Open or a save drops the
 * copy and hides the bar, so the key goes back to the fields.
 */
#include "register/RegisterClearUndo.h"

#include "common/Twips.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterPageBehaviour.h"
#include "register/UndoKeyCatch.h"
#include "register/frmCheck2.h"

#include <QLabel>

namespace quillane {
namespace {

// Top right, above the help text, clear of the labels and the grid.
constexpr int kBarLeft = 9765, kBarTop = 300, kBarWidth = 2640, kBarHeight = 330;
constexpr unsigned kBarColour = 0xFFF4C2;

} // namespace

RegisterClearUndo::RegisterClearUndo(frmCheck2 &page, RegisterPageBehaviour &behaviour)
    : m_page(page)
    , m_behaviour(behaviour)
    , m_bar(new QLabel(kBarText, &page))
{
    setObjectName(QStringLiteral("RegisterClearUndo"));
    m_bar->setObjectName(QStringLiteral("clearedBar"));
    m_bar->setGeometry(twipsRect(kBarLeft, kBarTop, kBarWidth, kBarHeight));
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->setFrameShape(QFrame::Box);
    m_bar->setAutoFillBackground(true);
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kBarColour));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_bar->setPalette(palette);
    // The bar stays hidden until keepPageBeforeClearing holds a page.
    m_bar->hide();

    // A field takes Ctrl+Z for its own undo before any shortcut sees it, so
    // the fields are watched themselves; other keys reach the page.
    page.installEventFilter(this);
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        page.field(field)->installEventFilter(this);
    // Any edit, or a file opened or saved, ends the offer; after that the kept page would no
    // longer match what the user last changed.
    connect(&page, &frmCheck2::fieldEdited, this, &RegisterClearUndo::withdraw);
    connect(&page, &frmCheck2::fileOpenedOrSaved, this, &RegisterClearUndo::withdraw);
}

void RegisterClearUndo::keepPageBeforeClearing()
{
    // Returning here keeps the first page; the page emptied a second time would only be blank
    // fields.
    if (m_kept)
        return;
    m_kept = KeptPage { m_page.pageTexts(), m_page.Label1->text(), m_page.Label2->text(),
        m_page.Label3->text() };
    m_bar->show();
    m_bar->raise();
    // Emitted while the fields still hold their old texts, because the caller empties them right
    // after this returns.
    emit m_page.pageAboutToBeCleared(m_kept->texts);
}

void RegisterClearUndo::undo()
{
    if (!m_kept)
        return;
    // The copy is moved out first because withdraw resets the optional and would destroy it.
    const KeptPage kept = std::move(*m_kept);
    withdraw();
    // Stops Timer2, or its pending tick would overwrite the restored starting balance with the
    // carried one.
    m_behaviour.cancelCarry();
    m_page.setPageTexts(kept.texts);
    m_page.Label1->setText(kept.label1);
    m_page.Label2->setText(kept.label2);
    m_page.Label3->setText(kept.label3);
}

void RegisterClearUndo::withdraw()
{
    m_kept.reset();
    m_bar->hide();
}

bool RegisterClearUndo::eventFilter(QObject *, QEvent *event)
{
    // While nothing is kept, this returns false at once and every key reaches its field. While a
    // page is kept, catchUndoKey decides whether the event is consumed and calls undo for the undo
    // key.
    return !(!m_kept) && catchUndoKey(event, [this] { undo(); });
}

} // namespace quillane
