#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillane {

class PasswordStore;
class SingleInstance;

// The login window the application starts at. OK is its default button:
// Enter in the password field presses it. It has no cancel button, so Escape
// does nothing.
class frmLogin : public QWidget {
    Q_OBJECT
public:
    frmLogin(const PasswordStore &passwords, SingleInstance &instance, QWidget *parent = nullptr);

    bool LoginSucceeded = false;

    QLabel *Label1;
    QLabel *Label2;
    QLabel *lblPassword; // lblLabels(1)
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdChangePass;

signals:
    void loginAccepted();
    void changePasswordRequested();
    void endApplicationRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onActivated();
    void onOk();
    void onCancel();
    void onChangePassword();

    const PasswordStore &m_passwords;
    SingleInstance &m_instance;
    bool m_centred = false;
};

} // namespace quillane
