#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillane {

// The small modal box that asks for the encryption password a second time,
// so that a typing slip cannot lock a file away. The field masks as the
// window's password field does; Enter presses OK, Escape cancels.
class PasswordAgainDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordAgainDialog(QWidget *parent);

    // What was typed, or nullopt when the user cancelled.
    static std::optional<QString> ask(QWidget *parent);

private:
    QLabel *m_lblAgain;
    QLineEdit *m_txtPasswordAgain;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};

} // namespace quillane
