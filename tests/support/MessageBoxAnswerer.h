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
    const QList<Seen> &seen() const { return m_seen; }
    QList<Seen> unexpected() const;
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QList<Seen> m_seen;
};

} // namespace quillane::test
