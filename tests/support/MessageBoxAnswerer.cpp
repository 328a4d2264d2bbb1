/*
 * Answers QMessageBox windows from a test by watching, through an event filter on the whole
 * application, for each box's Show event. Queued answers are used first in, first out. Every box
 * caught is recorded with its title, text, icon and whether an answer was waiting for it. The
 * answer itself runs from a zero-delay timer, so the click or key reaches the box after it is
 * shown. While the answerer exists, every box shown anywhere in the process is answered.
 */
#include "MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace quillane::test {

MessageBoxAnswerer::MessageBoxAnswerer(QObject *parent)
    : QObject(parent)
{
    // A filter on the application object sees events for every object, so a box created anywhere
    // is caught.
    qApp->installEventFilter(this);
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    qApp->removeEventFilter(this);
}

void MessageBoxAnswerer::answerNext(QMessageBox::StandardButton button)
{
    // Key_unknown and empty text mark the other two ways of answering as unused; the timer lambda
    // checks the key first, then the text, then the standard button.
    m_answers.append({ button, Qt::Key_unknown, {} });
}

void MessageBoxAnswerer::answerNextWithKey(Qt::Key key)
{
    m_answers.append({ QMessageBox::NoButton, key, {} });
}

void MessageBoxAnswerer::answerNextWithButton(const QString &text)
{
    m_answers.append({ QMessageBox::NoButton, Qt::Key_unknown, text });
}

QList<MessageBoxAnswerer::Seen> MessageBoxAnswerer::unexpected() const
{
    QList<Seen> result;
    for (const Seen &s : m_seen)
        if (!s.expected)
            result.append(s);
    return result;
}

void MessageBoxAnswerer::clear()
{
    m_answers.clear();
    m_seen.clear();
}

bool MessageBoxAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto *box = qobject_cast<QMessageBox *>(watched);
    // The property marks a box that was already handled, so a box that is hidden and shown again
    // neither takes a second answer nor is recorded twice.
    if (!box || box->property("quillaneAnswered").toBool())
        return false;
    box->setProperty("quillaneAnswered", true);

    // With no answer queued, the default Answer falls through to the escape button, then the
    // default button, then the first button, and finally reject(), so an unexpected box still
    // closes.
    Seen seen { box->windowTitle(), box->text(), box->icon(), !m_answers.isEmpty() };
    Answer answer;
    if (seen.expected)
        answer = m_answers.takeFirst();
    m_seen.append(seen);

    // The QPointer lets the lambda see that the box was deleted before the timer fired, and
    // passing the box as context drops the timer along with it.
    QPointer<QMessageBox> guarded(box);
    QTimer::singleShot(0, box, [guarded, answer] {
        if (!guarded)
            return;
        if (answer.key != Qt::Key_unknown) {
            QWidget *focused = QApplication::focusWidget();
            // The key goes to the focused widget only when that widget sits inside this box;
            // otherwise it goes to the box itself.
            QTest::keyClick(focused && focused->window() == guarded ? focused : guarded.data(), answer.key);
            return;
        }
        QAbstractButton *button = answer.button != QMessageBox::NoButton ? guarded->button(answer.button) : nullptr;
        // A button whose text matches overrides the standard button, and the last match wins.
        for (QAbstractButton *candidate : guarded->buttons())
            if (!answer.buttonText.isEmpty() && candidate->text() == answer.buttonText)
                button = candidate;
        if (!button)
            button = guarded->escapeButton() ? guarded->escapeButton()
                                             : static_cast<QAbstractButton *>(guarded->defaultButton());
        if (!button && !guarded->buttons().isEmpty())
            button = guarded->buttons().first();
        if (button)
            button->click();
        else
            guarded->reject();
    });
    // Returning false lets the Show event reach the box as usual.
    return false;
}

} // namespace quillane::test
