/*
 * Builds the register page window from the layout tables: a grid of line fields per row and
 * column, header fields that may be multi-line, buttons, labels, menus and a tab order, all placed
 * in twips. Field widgets sit in m_fields by number 1..kFieldCount, and every text read or write
 * goes through that array. Each text change raises fieldTextChanged, and also fieldEdited unless
 * setFieldText is running, so the owned behaviour, clear-undo and command objects can tell the
 * user's edits from their own. Those objects are made last, once every control exists.
 */
#include "register/frmCheck2.h"

#include "common/Fonts.h"
#include "common/MultiLineField.h"
#include "common/PageControls.h"
#include "common/TextFieldAccess.h"
#include "common/Twips.h"
#include "common/WidgetColours.h"
#include "fieldfile/RegisterFieldLimits.h"
#include "register/RegisterClearUndo.h"
#include "register/RegisterFieldNames.h"
#include "register/RegisterPageBehaviour.h"
#include "register/RegisterPageCommands.h"
#include "register/RegisterPageLayout.h"
#include "register/RegisterPageMessages.h"
#include "shell/CommonDialog.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace quillane {
namespace {

using namespace registerlayout;

// A cell's rectangle comes from its column's geometry and the row's top, then any kDepartures
// entry for this field number overrides single sides. A negative side keeps the column's value,
// and a later matching entry wins over an earlier one.
QRect cellGeometry(int row, RegisterGrid::Column column)
{
    const ColumnGeometry &c = kColumns[static_cast<int>(column)];
    const int number = RegisterGrid::field(row, column);
    int left = c.left, top = kRowTops[row - 1], width = c.width, height = c.height;
    for (const Departure &d : kDepartures) {
        if (d.field != number)
            continue;
        left = d.left >= 0 ? d.left : left;
        top = d.top >= 0 ? d.top : top;
        width = d.width >= 0 ? d.width : width;
        height = d.height >= 0 ? d.height : height;
    }
    return twipsRect(left, top, width, height);
}

QLineEdit *makeLineField(QWidget *parent, Qt::Alignment alignment)
{
    auto *edit = new QLineEdit(parent);
    edit->setAlignment(alignment | Qt::AlignVCenter);
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

} // namespace

frmCheck2::frmCheck2(QWidget *parent)
    : FramePage(parent)
{
    setObjectName(QStringLiteral("frmCheck2"));
    setWindowTitle(QStringLiteral("Quillane "));
    setFixedSize(twipsSize(kPageWidth, kPageHeight));
    fillBackground(this, Qt::white);
    setFont(classicFont("MS Sans Serif", 8));

    // Order matters: setTabOrder links widgets made by createControls and createFields, and the
    // objects below are given the finished page.
    createControls();
    createFields();
    createMenus();
    setTabOrder();

    // Each later object takes the earlier ones by reference, so they are made in this order; as
    // unique_ptr members they are destroyed in reverse, commands first.
    m_behaviour = std::make_unique<RegisterPageBehaviour>(*this);
    m_clearUndo = std::make_unique<RegisterClearUndo>(*this, *m_behaviour);
    m_commands = std::make_unique<RegisterPageCommands>(*this, *m_behaviour, *m_clearUndo);
    // Records every caption the page asks for, including the empty one activate sends, so activate
    // can ask for it again later.
    connect(this, &FramePage::frameCaptionRequested, this, [this](const QString &caption) { m_caption = caption; });
}

frmCheck2::~frmCheck2() = default;

void frmCheck2::createFields()
{
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        for (int c = 0; c < RegisterGrid::kColumnCount; ++c) {
            const auto column = static_cast<RegisterGrid::Column>(c);
            const int number = RegisterGrid::field(row, column);
            QLineEdit *edit = makeLineField(this, kColumns[c].alignment);
            edit->setObjectName(RegisterGrid::fieldName(number));
            edit->setGeometry(cellGeometry(row, column));
            if (row % 2 == 0)
                setFieldBackground(edit, QColor::fromRgb(kEvenRowBackground));
            m_fields[number] = edit;
        }
    }
    // Header fields are placed by their own twips rectangles rather than by the grid, and are
    // multi-line where their table entry says so.
    for (const HeaderField &h : kHeaderFields) {
        QWidget *widget = nullptr;
        if (h.multiLine) {
            auto *text = new MultiLineField(this);
            text->setText(QString::fromLatin1(h.initialText));
            text->setAlignment(h.alignment);
            widget = text;
        } else {
            QLineEdit *edit = makeLineField(this, h.alignment);
            edit->setText(QString::fromLatin1(h.initialText));
            widget = edit;
        }
        widget->setObjectName(RegisterGrid::fieldName(h.field));
        widget->setGeometry(twipsRect(h.left, h.top, h.width, h.height));
        m_fields[h.field] = widget;
    }
    // Every field holds no more than a page file may: see RegisterFieldLimits.
    for (int number = 1; number <= RegisterGrid::kFieldCount; ++number) {
        // Assumes the two loops above filled every number 1..kFieldCount; a field that is not a
        // QLineEdit is taken to be a MultiLineField.
        const int limit = RegisterFieldLimits::maximumLength(number);
        if (auto *edit = qobject_cast<QLineEdit *>(m_fields[number]))
            edit->setMaxLength(limit);
        else
            static_cast<MultiLineField *>(m_fields[number])->setMaximumLength(limit);
    }
    // The cast relies on the header table making field 200 multi-line.
    auto *signHeader = static_cast<MultiLineField *>(m_fields[200]);
    setFieldBackground(signHeader, Qt::white);
    signHeader->setFont(classicFont("MS Sans Serif", 9.75));
    signHeader->keepSelectionVisible();

    for (int number = 1; number <= RegisterGrid::kFieldCount; ++number)
        m_fields[number]->setAccessibleName(spokenRegisterFieldName(number));

    for (int number = 1; number <= RegisterGrid::kFieldCount; ++number) {
        // m_settingTexts is non-zero only while setFieldText runs, so a change made through it
        // raises fieldTextChanged alone, while typing, pasting and enterFieldText raise both
        // signals.
        const auto changed = [this, number] {
            if (m_settingTexts == 0)
                emit fieldEdited(number);
            emit fieldTextChanged(number);
        };
        // Both widget kinds report through the same lambda; a widget of any other kind would stay
        // unconnected.
        if (auto *edit = qobject_cast<QLineEdit *>(m_fields[number]))
            connect(edit, &QLineEdit::textChanged, this, changed);
        else if (auto *text = qobject_cast<MultiLineField *>(m_fields[number]))
            connect(text, &QTextEdit::textChanged, this, changed);
    }
}

void frmCheck2::createControls()
{
    Picture1 = makeWhitePanel(this, kPicture1);

    // These pointers are matched to kButtons by index, so their order must follow that table's;
    // the loop runs kButtons.size() times, so the table may not be longer than this array.
    QPushButton **buttons[] = { &CommandExit, &Comcheck, &Command9, &Command11, &Command10, &Command12,
        &Command105, &Command113 };
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        *buttons[i] = makeLayoutButton(this, kButtons[i], classicFont("MS Sans Serif", 9.75, true));
    CommandExit->setFont(classicFont("MS Sans Serif", 12, true));

    QLabel **labels[] = { &Label3, &Label1, &Label2, &Label4 };
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        const ControlGeometry &g = kLabels[i];
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(g.name));
        label->setGeometry(g.pixelRect());
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        *labels[i] = label;
    }
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->setWordWrap(true);
    Label4->setFont(classicFont("MS Sans Serif", 9.75, true));
    QPalette helpPalette = Label4->palette();
    helpPalette.setColor(QPalette::WindowText, QColor::fromRgb(kHelpTextColor));
    Label4->setPalette(helpPalette);

    // Escape anywhere on the page presses the clear button, as a cancel button would.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, Command11, &QPushButton::click);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    Timer2->setSingleShot(true);

    CommonDialog1 = new CommonDialog(this);

    connect(CommandExit, &QPushButton::clicked, this, &frmCheck2::exitRequested);
    connect(Comcheck, &QPushButton::clicked, this, &frmCheck2::bookletRequested);
    connect(Command9, &QPushButton::clicked, this, &frmCheck2::cardSafeRequested);
    connect(Command12, &QPushButton::clicked, this, &frmCheck2::calculatorRequested);
    connect(Command105, &QPushButton::clicked, this, &frmCheck2::calendarRequested);
}

void frmCheck2::createMenus()
{
    mnuFile = addMenuBarMenu(QStringLiteral("&File"), QStringLiteral("mnuFile"));
    mnuOpen = addMenuItem(mnuFile, QStringLiteral("Open"), QStringLiteral("mnuOpen"));
    mnuSaveToFile = addMenuItem(
        mnuFile, QStringLiteral("&Save"), QStringLiteral("mnuSaveToFile"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSave = addMenuItem(mnuFile, QStringLiteral("Save As"), QStringLiteral("mnuSave"));
    mnuExport = addMenuItem(mnuFile, QStringLiteral("Expor&t\u2026"), QStringLiteral("mnuExport"));
    mnuHistory = addMenuItem(mnuFile, QStringLiteral("&History\u2026"), QStringLiteral("mnuHistory"),
        QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuReconcile = addMenuItem(mnuFile, QStringLiteral("&Reconcile\u2026"), QStringLiteral("mnuReconcile"));
    mnuPrint = addPrintItem(mnuFile);
    mnuExit = addExitItem(mnuFile);
    mnuHelp = addMenuBarItem(QStringLiteral("Huh?"), QStringLiteral("mnuHelp"));

    connect(mnuPrint, &QAction::triggered, this, &frmCheck2::printPage);
    connect(mnuExport, &QAction::triggered, this, &frmCheck2::exportRequested);
    connect(mnuHistory, &QAction::triggered, this, &frmCheck2::historyRequested);
    connect(mnuReconcile, &QAction::triggered, this, &frmCheck2::reconcileRequested);
    // A menu item that does nothing would be a trap: Exit ends like "EXIT".
    connect(mnuExit, &QAction::triggered, this, &frmCheck2::exitRequested);
}

void frmCheck2::setTabOrder()
{
    // Tab runs Picture1, the exit button, the off-screen Command113, field 1 and field 200, then
    // each row's fields in column order, then the remaining buttons and header fields.
    QList<QWidget *> order = { Picture1, CommandExit, Command113, m_fields[1], m_fields[200] };
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row)
        for (int c = 0; c < RegisterGrid::kColumnCount; ++c)
            order.append(m_fields[RegisterGrid::field(row, static_cast<RegisterGrid::Column>(c))]);
    order << Comcheck << m_fields[220] << m_fields[221] << m_fields[222] << m_fields[223] << m_fields[224]
          << m_fields[225] << Command9 << Command10 << Command11 << Command12 << Command105;
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

QString frmCheck2::fieldText(int number) const
{
    return textOfField(m_fields[number]);
}

void frmCheck2::setFieldText(int number, const QString &text)
{
    // A counter rather than a flag, so a setFieldText nested inside a fieldTextChanged handler
    // does not end the suppression early.
    ++m_settingTexts;
    setTextOfField(m_fields[number], text);
    --m_settingTexts;
}

// Only a QLineEdit has the typed-entry path here; a multi-line field falls back to a plain set,
// which raises no fieldEdited.
void frmCheck2::enterFieldText(int number, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(m_fields[number]);
    if (!edit) {
        setFieldText(number, text);
        return;
    }
    // Selecting all and inserting replaces the whole text as one step of the line edit's undo
    // history; m_settingTexts stays zero, so this raises fieldEdited as real typing would.
    edit->selectAll();
    edit->insert(text);
}

void frmCheck2::setPageTexts(const QStringList &texts)
{
    // The Batch lives until the function returns, so it spans the whole loop; forgetWrittenTexts
    // runs before any field is set.
    RegisterPageBehaviour::Batch batch(*m_behaviour);
    m_behaviour->forgetWrittenTexts();
    // texts.at(field - 1) needs at least kFieldCount entries in field order; entries beyond that
    // are ignored.
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        setFieldText(field, texts.at(field - 1));
}

QStringList frmCheck2::pageTexts() const
{
    QStringList texts;
    texts.reserve(RegisterGrid::kFieldCount);
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        texts.append(fieldText(field));
    return texts;
}

QWidget *frmCheck2::field(int number) const
{
    return m_fields[number];
}

QString frmCheck2::fieldText(int row, RegisterGrid::Column column) const
{
    return fieldText(RegisterGrid::field(row, column));
}

void frmCheck2::setFieldText(int row, RegisterGrid::Column column, const QString &text)
{
    setFieldText(RegisterGrid::field(row, column), text);
}

// The caption is read before the signals below, because emitting the empty caption runs the
// constructor's lambda and clears m_caption; the last emit stores the real caption again.
void frmCheck2::activate()
{
    // Coming back from another window, the frame names this page again.
    const QString caption
        = m_caption.isEmpty() ? QString::fromLatin1(registermessages::kFreshPageCaption) : m_caption;
    emit frameCaptionRequested(QString());
    emit frameSizeRequested(13900, 10710);
    emit frameCaptionRequested(caption);
    m_commands->showHelpLabel();
}

QString frmCheck2::pageFile() const
{
    return m_commands->pageFile();
}

void frmCheck2::runOpenCommand()
{
    m_commands->open();
}

bool frmCheck2::openPageAt(const QString &fileName, int row)
{
    // On a failed open this returns false with focus untouched; a row outside 1..kRowCount, such
    // as 0, opens the file without moving focus.
    if (!m_commands->openFile(fileName))
        return false;
    if (row >= 1 && row <= RegisterGrid::kRowCount)
        field(RegisterGrid::field(row, RegisterGrid::Column::Description))->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace quillane
