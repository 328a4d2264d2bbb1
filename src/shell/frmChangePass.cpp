/*
 * Lets the user replace the login password in a fixed-size dialog laid out in twips. Each show
 * centres the dialog and empties all three fields. Change checks the current password, then checks
 * that both new entries agree, and then stores the new one through PasswordStore. Success emits
 * passwordChanged, while Cancel and the close box emit cancelled; every path hides the dialog
 * rather than closing it.
 */
#include "shell/frmChangePass.h"

#include "common/MessageBoxes.h"
#include "common/Twips.h"
#include "shell/PasswordField.h"
#include "shell/PasswordStore.h"
#include "common/WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillane {
frmChangePass::frmChangePass(const PasswordStore &passwords, QWidget *parent)
    : QDialog(parent)
    , m_passwords(passwords)
{
    setObjectName(QStringLiteral("frmChangePass"));
    setWindowTitle(QStringLiteral("Change Password"));
    setFixedSize(twipsSize(3045, 2100));

    lblCurrent = new QLabel(QStringLiteral("Enter current password here."), this);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    lblCurrent->setGeometry(twipsRect(360, 120, 2295, 255));
    txtCurrent = makePasswordField(this, "txtCurrent", "Current password", twipsRect(360, 360, 2295, 285));
    lblChange = new QLabel(QStringLiteral("Enter new password here twice."), this);
    lblChange->setObjectName(QStringLiteral("lblChange"));
    lblChange->setGeometry(twipsRect(360, 720, 2295, 255));
    txtChange = makePasswordField(this, "txtChange", "New password", twipsRect(360, 960, 2295, 285));
    txtChange2 = makePasswordField(this, "txtChange2", "New password again", twipsRect(360, 1320, 2295, 285));

    cmdChange = new QPushButton(QStringLiteral("Change"), this);
    cmdChange->setObjectName(QStringLiteral("cmdChange"));
    cmdChange->setGeometry(twipsRect(360, 1680, 1095, 375));
    // Enter in any field presses Change, as QDialog does for its default button.
    cmdChange->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(1560, 1680, 1095, 375));
    // Otherwise Cancel would become the default while it has focus.
    cmdCancel->setAutoDefault(false);

    connect(cmdChange, &QPushButton::clicked, this, &frmChangePass::onChange);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChangePass::onCancel);
}

void frmChangePass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    // Nothing typed in an earlier showing is left in the fields.
    txtCurrent->clear();
    txtChange->clear();
    txtChange2->clear();
    txtCurrent->setFocus();
}

void frmChangePass::onChange()
{
    // A hand-edited clear value that matches is hashed into the store here as a side effect.
    if (!m_passwords.matches(txtCurrent->text())) {
        showMessage(
            this, QStringLiteral("Invalid Password!"), QStringLiteral("Error"), QMessageBox::Critical);
        txtCurrent->clear();
        txtCurrent->setFocus();
        return;
    }
    // This runs only after the current password is accepted, so a wrong current password is always
    // reported first.
    if (txtChange2->text() != txtChange->text()) {
        showMessage(this, QStringLiteral("The passwords don't match!"), QStringLiteral("Error"),
            QMessageBox::Critical);
        txtChange->clear();
        txtChange->setFocus();
        txtChange2->clear();
        return;
    }
    // An empty new password clears the stored value, which turns the password off.
    const QString error = m_passwords.store(txtChange->text());
    if (!error.isEmpty()) {
        showMessage(this, error, QStringLiteral("Error"), QMessageBox::Critical);
        return;
    }
    emit passwordChanged();
    hide();
}

void frmChangePass::onCancel()
{
    hide();
    emit cancelled();
}

void frmChangePass::closeEvent(QCloseEvent *event)
{
    // The close box does what Cancel does: back to the login window.
    event->ignore();
    onCancel();
}

void frmChangePass::keyPressEvent(QKeyEvent *event)
{
    // Swallowing Escape keeps QDialog from rejecting, which would hide the dialog without emitting
    // cancelled.
    if (event->key() == Qt::Key_Escape)
        return; // no cancel button here
    QDialog::keyPressEvent(event);
}

} // namespace quillane
