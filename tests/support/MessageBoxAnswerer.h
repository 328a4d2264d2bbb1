#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>

namespace quillane::test {

// Answers modal message boxes as they appear. Each box takes the next queued
// answer; a box that nobody expected is closed and recorded, so a test can
// fail on it instead of hanging.
class MessageBoxAnswerer : public QObject {
    Q_OBJECT
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool expected = false;
    };

    explicit MessageBoxAnswerer(QObject *parent = nullptr);
    ~MessageBoxAnswerer() override;

    void answerNext(QMessageBox::StandardButton button = QMessageBox::Ok);
    // Answers the next box by a key typed into its focused widget (Enter
    // presses the default button), or by clicking the button with this text.
    void answerNextWithKey(Qt::Key key);
    void answerNextWithButton(const QString &text);
    const QList<Seen> &seen() const { return m_seen; }
    QList<Seen> unexpected() const;
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Answer {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        Qt::Key key = Qt::Key_unknown;
        QString buttonText;
    };
    QList<Answer> m_answers;
    QList<Seen> m_seen;
};

} // namespace quillane::test
