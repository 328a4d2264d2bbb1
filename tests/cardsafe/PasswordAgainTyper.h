#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quillane::test {

// Answers the box that asks for the encryption password again, as a user
// does: types into its focused field and presses Enter. Unless told
// otherwise it types what the encryption window's password field holds;
// typeNext() queues another text, cancelNext() an Escape.
class PasswordAgainTyper : public QObject {
    Q_OBJECT
public:
    PasswordAgainTyper();
    ~PasswordAgainTyper() override;

    void typeNext(const QString &text);
    void cancelNext();
    int asked() const { return m_asked; }
    // What the box's field showed once typed (its masking).
    const QStringList &shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<std::optional<QString>> m_answers; // nullopt: Escape
    QStringList m_shown;
    int m_asked = 0;
};

} // namespace quillane::test
