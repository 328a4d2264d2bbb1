/*
 * Declares the password dialog. Its widgets are public and owned by the dialog, and it reports
 * back only through passwordChanged and cancelled.
 */
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillane {

class PasswordStore;

// Sets, changes or removes the login password. Change is the default button.
class frmChangePass : public QDialog {
    Q_OBJECT
public:
    explicit frmChangePass(const PasswordStore &passwords, QWidget *parent = nullptr);

    QLabel *lblCurrent;
    QLineEdit *txtCurrent;
    QLabel *lblChange;
    QLineEdit *txtChange;
    QLineEdit *txtChange2;
    QPushButton *cmdChange;
    QPushButton *cmdCancel;

signals:
    void passwordChanged();
    void cancelled();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onChange();
    void onCancel();

    // Held by reference, so the store must outlive the dialog.
    const PasswordStore &m_passwords;
};

} // namespace quillane
