/*
 * Builds the calculator window from the positions in CalculatorLayout and wires its keys to a
 * Calculator and the shared CalculatorMemory. Number and operator keys insert their keyInsertion
 * text at the expression's caret. The Enter button, the "=" key and the Enter key evaluate Text1
 * with the hidden X value in Text3 and show the outcome in Result. BS and Del get an Edit from
 * Calculator, which applyEdit carries out on Text1. M+, M- and MR move values between Result, the
 * memory and Text3.
 */
#include "tools/CalculatorForm.h"

#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "common/MultiLineField.h"
#include "common/Twips.h"
#include "tools/CalculatorLayout.h"
#include "tools/CalculatorMemory.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

namespace quillane {
namespace {

using namespace CalculatorLayout;

QFont fontOf(const Face &face)
{
    return classicFont(face.family, face.points, face.bold);
}

QRect rectOf(const Box &box)
{
    return twipsRect(box.left, box.top, box.width, box.height);
}

} // namespace

CalculatorForm::CalculatorForm(CalculatorMemory &memory, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_memory(memory)
{
    setObjectName(QStringLiteral("CalculatorForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Checkbook Calc."));
    setFont(fontOf(kWindowFace));
    resize(twipsSize(kWindowWidth, kWindowHeight));
    createControls();
    createKeys();
    Text1->setFocus();
}

void CalculatorForm::createControls()
{
    Text1 = new MultiLineField(this);
    Text1->setObjectName(QString::fromLatin1(kText1.name));
    Text1->setAccessibleName(QStringLiteral("Expression"));
    Text1->setGeometry(rectOf(kText1));
    Text1->setFont(fontOf(kExpressionFace));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);
    Text1->keepSelectionVisible();
    QPalette textPalette = Text1->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    textPalette.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(textPalette);
    // Key presses go to Text1 itself but mouse clicks go to its viewport, so both are filtered:
    // the first for Enter, the second for the double-click that clears the expression.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);

    // The X value and its labels exist but are never shown.
    Text3 = new QLineEdit(QStringLiteral("0.0"), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setAccessibleName(QStringLiteral("X value"));
    Text3->hide();
    for (const char *caption : { "X  Value", "Expression" })
        (new QLabel(QString::fromLatin1(caption), this))->hide();

    Result = new QLabel(this);
    Result->setObjectName(QString::fromLatin1(kResult.name));
    Result->setGeometry(rectOf(kResult));
    Result->setFont(fontOf(kResultFace));
    Result->setFrameStyle(QFrame::Box | QFrame::Plain);
    Result->setAutoFillBackground(true);
    QPalette resultPalette = Result->palette();
    resultPalette.setColor(QPalette::Window, Qt::white);
    resultPalette.setColor(QPalette::WindowText, Qt::black);
    Result->setPalette(resultPalette);
    // Filtered so that releasing a mouse button over the result clears it.
    Result->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("Enter"), this);
    Command1->setObjectName(QString::fromLatin1(kCommand1.name));
    Command1->setGeometry(rectOf(kCommand1));
    Command1->setFont(fontOf(kEnterFace));
    Command1->setDefault(true);
    QPalette enterPalette = Command1->palette();
    enterPalette.setColor(QPalette::Button, QColor::fromRgb(kCommand1BackColour));
    Command1->setPalette(enterPalette);
    connect(Command1, &QPushButton::clicked, this, &CalculatorForm::evaluate);

    // These pointers are filled in the order of kEditButtons (Del, BS, CLR, MR, M+, M-).
    // Reordering one list without the other connects keys to the wrong action.
    QPushButton **editButtons[]
        = { &DelButton, &BSButton, &CLRButton, &MemoryRecall, &MemoryPlus, &MemoryMinus };
    for (int i = 0; i < 6; ++i) {
        const Button &b = kEditButtons[i];
        auto *button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(twipsRect(b.left, b.top, b.width, b.height));
        button->setFont(fontOf(kKeyFace));
        button->setAutoDefault(true);
        *editButtons[i] = button;
    }
    connect(DelButton, &QPushButton::clicked, this, &CalculatorForm::deleteCharacter);
    connect(BSButton, &QPushButton::clicked, this, &CalculatorForm::backspace);
    connect(CLRButton, &QPushButton::clicked, this, &CalculatorForm::clearAll);
    // M+ and M- read the label's text, so " Invalid Expression!" or an empty label leaves the
    // memory unchanged.
    connect(MemoryPlus, &QPushButton::clicked, this, [this] { m_memory.add(Result->text()); });
    connect(MemoryMinus, &QPushButton::clicked, this, [this] { m_memory.subtract(Result->text()); });
    // MR writes the recalled value into the hidden X value, not into the expression, so it becomes
    // X at the next evaluation. Recalling also resets the memory to 0.
    connect(MemoryRecall, &QPushButton::clicked, this, [this] { Text3->setText(m_memory.recall()); });
}

void CalculatorForm::createKeys()
{
    auto makeFrame = [this](const Box &box) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QString::fromLatin1(box.name));
        frame->setGeometry(rectOf(box));
        return frame;
    };
    Frame1 = makeFrame(kFrame1);
    Frame2 = makeFrame(kFrame2);

    // Each key is a child of its frame, so its table position is relative to the frame. Width
    // comes from the table, while all keys share kKeyHeight.
    auto makeKey = [this](QWidget *frame, const Key &key, const QString &name) {
        auto *button = new QPushButton(QString::fromLatin1(key.caption), frame);
        button->setObjectName(name);
        button->setGeometry(twipsRect(key.left, key.top, key.width, kKeyHeight));
        button->setFont(fontOf(*key.face));
        button->setAutoDefault(true);
        return button;
    };
    // Only keys that insert text get a spoken name and a description. "=" is built with makeKey
    // because it evaluates instead of inserting.
    auto makeInsertingKey = [makeKey](QWidget *frame, const Key &key, const QString &name) {
        QPushButton *button = makeKey(frame, key, name);
        button->setAccessibleName(Calculator::keySpokenName(button->text()));
        button->setAccessibleDescription(
            QStringLiteral("Inserts \"%1\"").arg(Calculator::keyInsertion(button->text())));
        return button;
    };
    for (const Key &key : kNumberKeys) {
        // Index -1 marks the one key in each table without an array slot: the period here and "="
        // among the operators.
        if (key.index < 0) {
            NumPeriod = makeInsertingKey(Frame1, key, QStringLiteral("NumPeriod"));
        } else {
            Num[key.index] = makeInsertingKey(Frame1, key, QStringLiteral("Num(%1)").arg(key.index));
        }
    }
    for (const Key &key : kOperatorKeys) {
        if (key.index < 0) {
            CalculateButton = makeKey(Frame2, key, QStringLiteral("CalculateButton"));
        } else {
            Operator[key.index]
                = makeInsertingKey(Frame2, key, QStringLiteral("Operator(%1)").arg(key.index));
        }
    }

    // Each table fills every slot from 0 to 9 of its array, so no null button is connected here.
    for (QPushButton *key : Num)
        connect(key, &QPushButton::clicked, this, [this, key] { insertKey(key->text()); });
    connect(NumPeriod, &QPushButton::clicked, this, [this] { insertKey(NumPeriod->text()); });
    for (QPushButton *key : Operator)
        connect(key, &QPushButton::clicked, this, [this, key] { insertKey(key->text()); });
    connect(CalculateButton, &QPushButton::clicked, this, &CalculatorForm::evaluate);
}

void CalculatorForm::insertKey(const QString &caption)
{
    // Inserting through the cursor replaces any selection. Focus goes back to Text1 because
    // clicking the key took it.
    Text1->textCursor().insertText(Calculator::keyInsertion(caption));
    Text1->setFocus();
}

void CalculatorForm::evaluate()
{
    // Result gets resultText even on failure, so it already shows " Invalid Expression!" when the
    // message box appears.
    const Calculator::Evaluation e = m_calculator.evaluate(Text3->text(), Text1->text());
    Result->setText(e.resultText);
    if (!e.ok)
        showMessage(this, e.message, {}, QMessageBox::NoIcon);
}

void CalculatorForm::backspace()
{
    const QTextCursor cursor = Text1->textCursor();
    // The length is end minus start, so a plain caret with no selection passes 0.
    applyEdit(Calculator::backspace(int(Text1->toPlainText().size()), cursor.selectionStart(),
        cursor.selectionEnd() - cursor.selectionStart()));
}

void CalculatorForm::deleteCharacter()
{
    const QTextCursor cursor = Text1->textCursor();
    applyEdit(Calculator::deleteKey(int(Text1->toPlainText().size()), cursor.selectionStart(),
        cursor.selectionEnd() - cursor.selectionStart()));
}

void CalculatorForm::applyEdit(const std::optional<Calculator::Edit> &edit)
{
    if (edit) {
        QTextCursor cursor = Text1->textCursor();
        // Select from..from+count, remove it, then place the caret. For BS with the caret at 3,
        // the Edit {2, 1, 2} removes index 2 and leaves the caret at 2.
        cursor.setPosition(edit->from);
        cursor.setPosition(edit->from + edit->count, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(edit->caret);
        Text1->setTextCursor(cursor);
    }
    // Focus returns to Text1 even when the key deleted nothing.
    Text1->setFocus();
}

void CalculatorForm::clearAll()
{
    Text1->clear();
    Result->clear();
}

bool CalculatorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true consumes the key, so Text1 never handles Return or Enter itself.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter belongs to the default button; Ctrl+Enter breaks the line.
            if (key->modifiers() & Qt::ControlModifier)
                Text1->textCursor().insertText(QStringLiteral("\n"));
            else
                Command1->click();
            return true;
        }
    } else if (watched == Text1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Text1->clear();
        return true;
    } else if (watched == Result && event->type() == QEvent::MouseButtonRelease) {
        // Not consumed: the release still reaches the label after its text is cleared.
        Result->clear();
    }
    return QWidget::eventFilter(watched, event);
}

void CalculatorForm::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter that reaches the window itself rather than Text1 also clicks Enter. Other
    // keys get the default handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quillane
