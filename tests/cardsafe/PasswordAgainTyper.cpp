/*
 * Answers the password-again dialog wherever it appears, using an application-wide event filter.
 * On each Show of a dialog named frmPasswordAgain it takes the next queued answer, with nullopt
 * meaning cancel. With nothing queued, it copies the encryption window's password field instead.
 */
#include "PasswordAgainTyper.h"

#include "cardsafe/frmmainFileEncript.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace quillane::test {

PasswordAgainTyper::PasswordAgainTyper()
{
    qApp->installEventFilter(this);
}

PasswordAgainTyper::~PasswordAgainTyper()
{
    qApp->removeEventFilter(this);
}

void PasswordAgainTyper::typeNext(const QString &text)
{
    m_answers.append(text);
}

void PasswordAgainTyper::cancelNext()
{
    m_answers.append(std::nullopt);
}

bool PasswordAgainTyper::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (event->type() != QEvent::Show || !dialog || dialog->objectName() != QLatin1String("frmPasswordAgain"))
        return false;
    ++m_asked;
    std::optional<QString> answer;
    if (!m_answers.isEmpty())
        answer = m_answers.takeFirst();
    else if (frmmainFileEncript *window = frmmainFileEncript::existing())
        answer = window->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->text();

    QPointer<QDialog> guarded(dialog);
    // Typing waits for the event loop, so the box is shown and focused first; the QPointer skips a
    // box that is already gone.
    QTimer::singleShot(0, dialog, [this, guarded, answer] {
        if (!guarded)
            return;
        // The box's own focus (the window need not be the active one).
        QWidget *focused = guarded->focusWidget() ? guarded->focusWidget() : guarded.data();
        if (!answer) {
            QTest::keyClick(focused, Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(focused, *answer);
        if (auto *field = qobject_cast<QLineEdit *>(focused))
            m_shown.append(field->displayText());
        QTest::keyClick(focused, Qt::Key_Return);
    });
    // Returns false so the show is never blocked.
    return false;
}

} // namespace quillane::test
