/*
 * Builds the card table page: a white panel behind single-line cells placed from the layout
 * tables, multi-line titles, the buttons, the instruction label, a file dialog and the menus.
 * Reading and writing the page's rules are left to the owned CardPageBehaviour and
 * CardPageCommands, which reach the fields through fieldText, setFieldText and field. Every way
 * out (the Exit button, File > Exit, the window's close box) passes through confirmLeaving once;
 * m_closing then remembers the answer, so later close events pass without asking again.
 */
#include "cardsafe/frmCheck4.h"

#include "cardsafe/CardFieldNames.h"
#include "cardsafe/CardPageBehaviour.h"
#include "cardsafe/CardPageCommands.h"
#include "cardsafe/CardPageTexts.h"
#include "common/Fonts.h"
#include "common/MultiLineField.h"
#include "common/PageControls.h"
#include "common/TextFieldAccess.h"
#include "common/Twips.h"
#include "common/WidgetColours.h"
#include "printing/PrintClient.h"
#include "shell/CommonDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace quillane {
namespace {

using namespace cardlayout;

QRect tableCellGeometry(int cell)
{
    // Cells are numbered from 1, row by row; with kColumnCount 5, cell 7 gives row 1, column 1.
    const int row = (cell - 1) / kColumnCount;
    const int column = (cell - 1) % kColumnCount;
    int left = kColumnLefts[column];
    int top = kRowTops[row];
    // A departure moves a cell away from its grid place; a negative left or top keeps the grid
    // value, and a later entry for the same cell wins.
    for (const Departure &d : kDepartures) {
        if (d.cell != cell)
            continue;
        left = d.left >= 0 ? d.left : left;
        top = d.top >= 0 ? d.top : top;
    }
    return twipsRect(left, top, kCellWidth, kCellHeight);
}

} // namespace

frmCheck4::frmCheck4(QWidget *parent)
    : FramePage(parent)
{
    setObjectName(QStringLiteral("frmCheck4"));
    setWindowTitle(QString::fromLatin1(cardtexts::kPageCaption));
    setFixedSize(twipsSize(kPageWidth, kPageHeight));
    fillBackground(this, Qt::white);
    setFont(classicFont("MS Sans Serif", 8));

    // Creation order is stacking and tab order: the panel lies behind the cells.
    Picture1 = makeWhitePanel(this, kPicture1);

    createFields();
    createControls();
    createMenus();

    m_printClient = PrintClient::attach(this, Command113);
    m_behaviour = std::make_unique<CardPageBehaviour>(*this);
    m_commands = std::make_unique<CardPageCommands>(*this);
}

frmCheck4::~frmCheck4() = default;

void frmCheck4::createFields()
{
    // The table holds cells 1 to kTableCellCount; the titles use their own numbers, and
    // m_fields[0] stays unused.
    for (int cell = 1; cell <= kTableCellCount; ++cell) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text%1").arg(cell));
        edit->setGeometry(tableCellGeometry(cell));
        edit->setAlignment(Qt::AlignCenter);
        edit->setTextMargins(0, 0, 0, 0);
        const int row = (cell - 1) / kColumnCount + 1;
        // Rows counted from 1: even rows get a white background, odd rows keep the default.
        if (row % 2 == 0)
            setFieldBackground(edit, Qt::white);
        m_fields[cell] = edit;
    }
    for (const TitleCell &t : kTitles) {
        auto *title = new MultiLineField(this);
        title->setObjectName(QStringLiteral("Text%1").arg(t.cell));
        title->setGeometry(twipsRect(t.left, t.top, t.width, t.height));
        title->setText(QString::fromLatin1(t.initialText));
        title->setAlignment(Qt::AlignHCenter);
        m_fields[t.cell] = title;
    }
    // Every number up to kCellCount must have been filled by one of the two loops above, since
    // each entry is dereferenced here.
    for (int cell = 1; cell <= kCellCount; ++cell)
        m_fields[cell]->setAccessibleName(spokenCardFieldName(cell));
}

void frmCheck4::createControls()
{
    // Must list the buttons in the same order as kButtons, which supplies each one's place and
    // caption.
    QPushButton **buttons[] = { &Command1, &ComDecrypt, &ComDe, &ComClear, &Command113 };
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        *buttons[i] = makeLayoutButton(this, kButtons[i], classicFont("MS Sans Serif", 12, true));

    Labelencrypt = new QLabel(this);
    Labelencrypt->setObjectName(QString::fromLatin1(kLabelencrypt.name));
    Labelencrypt->setGeometry(kLabelencrypt.pixelRect());
    Labelencrypt->setTextFormat(Qt::PlainText);
    Labelencrypt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Labelencrypt->setWordWrap(true);
    fillBackground(Labelencrypt, QApplication::palette().color(QPalette::Base));

    CommonDialog1 = new CommonDialog(this);

    // The Exit button closes the page the same way the close box does.
    connect(Command1, &QPushButton::clicked, this, &frmCheck4::closePage);
}

void frmCheck4::createMenus()
{
    mnuFile = addMenuBarMenu(QStringLiteral("&File"), QStringLiteral("mnuFile"));
    mnuOpen = addMenuItem(mnuFile, QStringLiteral("Open"), QStringLiteral("mnuOpen"));
    mnuSave = addMenuItem(mnuFile, QStringLiteral("Save As"), QStringLiteral("mnuSave"));
    mnuPrint = addPrintItem(mnuFile);
    mnuExit = addExitItem(mnuFile);
    mnuHelp = addMenuBarItem(QStringLiteral("Huh?"), QStringLiteral("mnuHelp"));

    connect(mnuExit, &QAction::triggered, this, &frmCheck4::exitApplication);
}

QString frmCheck4::fieldText(int number) const
{
    // number is not range-checked; it must lie between 1 and kCellCount.
    return textOfField(m_fields[number]);
}

void frmCheck4::setFieldText(int number, const QString &text)
{
    setTextOfField(m_fields[number], text);
}

QWidget *frmCheck4::field(int number) const
{
    return m_fields[number];
}

void frmCheck4::activate()
{
    // Only the first activation emits the page caption; every activation then sets the active
    // caption and the instructions.
    if (!m_loaded) {
        m_loaded = true;
        emit frameCaptionRequested(QString::fromLatin1(cardtexts::kPageCaption));
    }
    emit frameCaptionRequested(QString::fromLatin1(cardtexts::kActiveCaption));
    Labelencrypt->setText(QString::fromLatin1(cardtexts::kInstructions));
}

bool frmCheck4::hasUnsavedChanges() const
{
    return m_commands->hasUnsavedChanges();
}

bool frmCheck4::confirmClose()
{
    // Once closing is decided, the user is not asked again.
    return m_closing || m_commands->confirmLeaving();
}

bool frmCheck4::closePage()
{
    if (m_closing)
        return true;
    if (!m_commands->confirmLeaving())
        return false;
    // Set before the signals, so a close event caused by the owner taking the page out returns
    // true without asking a second time.
    m_closing = true;
    emit frameCaptionRequested(QString::fromLatin1(cardtexts::kClosingCaption));
    emit closeRequested();
    return true;
}

void frmCheck4::exitApplication()
{
    if (!confirmClose())
        return;
    m_closing = true; // the answer holds for the rest of the way out
    emit exitRequested();
}

void frmCheck4::closeEvent(QCloseEvent *event)
{
    // However the page is closed, it closes as Exit closes it.
    if (closePage())
        event->accept();
    else
        event->ignore();
}

} // namespace quillane
