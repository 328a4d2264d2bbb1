/*
 * Builds the login window, a plain widget rather than a dialog, and turns its buttons into signals
 * for the code that owns it. Each show queues a check that no other copy of the program is
 * running. OK checks the password through PasswordStore and sets LoginSucceeded before emitting
 * loginAccepted. Cancel, a failed instance check, or closing the window before a successful login
 * emits endApplicationRequested. Change/Set Password hides the window and emits
 * changePasswordRequested.
 */
#include "shell/frmLogin.h"

#include "common/MessageBoxes.h"
#include "common/Twips.h"
#include "common/WrappingButton.h"
#include "shell/PasswordField.h"
#include "shell/PasswordStore.h"
#include "shell/SingleInstance.h"
#include "common/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace quillane {

frmLogin::frmLogin(const PasswordStore &passwords, SingleInstance &instance, QWidget *parent)
    : QWidget(parent)
    , m_passwords(passwords)
    , m_instance(instance)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Quillane  Login"));
    setFixedSize(twipsSize(4380, 2430));

    Label1 = new QLabel(
        QStringLiteral("If you don't want to use the password feature, don't type  anything and click OK"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(195, 60, 3945, 495));
    Label2 = new QLabel(
        QStringLiteral("If you do want to use the password feature, Click Change/Set Password "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(150, 585, 3945, 495));
    for (QLabel *label : { Label1, Label2 }) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    txtPassword = makePasswordField(this, "txtPassword", "Password", twipsRect(1455, 1275, 2565, 345));
    // Input methods are off for this field, so typed keys go in without composition.
    txtPassword->setAttribute(Qt::WA_InputMethodEnabled, false);

    lblPassword = new QLabel(QStringLiteral("&Password:"), this);
    lblPassword->setObjectName(QStringLiteral("lblLabels(1)"));
    lblPassword->setGeometry(twipsRect(240, 1395, 1080, 255));
    // The ampersand in the label text lets Alt+P move focus to the field.
    lblPassword->setBuddy(txtPassword);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(240, 1860, 1140, 495));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(1575, 1830, 1140, 525));
    cmdChangePass = new WrappingButton(QStringLiteral("Change/Set  Password"), this);
    cmdChangePass->setObjectName(QStringLiteral("cmdChangePass"));
    cmdChangePass->setGeometry(twipsRect(2895, 1785, 1140, 585));
    for (QPushButton *button : { cmdOK, cmdCancel, cmdChangePass })
        button->setAutoDefault(false);
    // Not a dialog, so the default button is pressed here, not by the window.
    cmdOK->setDefault(true);
    // click() emits clicked, so Enter in the field runs onOk.
    connect(txtPassword, &QLineEdit::returnPressed, cmdOK, &QPushButton::click);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::onCancel);
    connect(cmdChangePass, &QPushButton::clicked, this, &frmLogin::onChangePassword);
}

void frmLogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the first show only, so showing it again after the password dialog keeps its
    // place.
    if (!m_centred) {
        centreOnScreen(this);
        m_centred = true;
    }
    // The checks may end the application; let the window finish showing first.
    QTimer::singleShot(0, this, &frmLogin::onActivated);
}

void frmLogin::onActivated()
{
    // The queued call can arrive after the window was hidden again, and then it does nothing.
    if (!isVisible())
        return;
    txtPassword->setFocus();
    // acquire returns true at once when this process already holds the lock, so later shows do not
    // take the lock again.
    if (!m_instance.acquire()) {
        showMessage(this, QStringLiteral("This Program is already Running !"), QStringLiteral("Varizir[]"),
            QMessageBox::Critical);
        emit endApplicationRequested();
        return;
    }
    // Clears anything typed before the queued check ran.
    txtPassword->clear();
}

void frmLogin::onOk()
{
    // With no password stored, only an empty entry is accepted, as the first label tells the user.
    if (!m_passwords.matches(txtPassword->text())) {
        showMessage(
            this, QStringLiteral("Invalid Password!"), QStringLiteral("Error"), QMessageBox::Critical);
        txtPassword->setFocus();
        txtPassword->selectAll();
        txtPassword->clear();
        return;
    }
    // Set before the signal, so closing this window after a successful login no longer ends the
    // application.
    LoginSucceeded = true;
    emit loginAccepted();
}

void frmLogin::onCancel()
{
    LoginSucceeded = false;
    emit endApplicationRequested();
}

void frmLogin::onChangePassword()
{
    // Hidden first, so the next show repeats the queued instance check and refocuses the field.
    hide();
    emit changePasswordRequested();
}

void frmLogin::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The close box ends the application only before a successful login.
    if (!LoginSucceeded)
        emit endApplicationRequested();
}

} // namespace quillane
