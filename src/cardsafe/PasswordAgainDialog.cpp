/*
 * Builds a modal, fixed-size dialog laid out in twips with a masked password field and OK and
 * Cancel buttons; ask runs it and returns the typed text only when the user accepts.
 */
#include "cardsafe/PasswordAgainDialog.h"

#include "common/Fonts.h"
#include "common/Twips.h"
#include "shell/PasswordField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillane {
namespace {
constexpr char kPrompt[] = "Type the password again";
} // namespace

PasswordAgainDialog::PasswordAgainDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPasswordAgain"));
    setWindowTitle(QString::fromLatin1(kPrompt));
    setModal(true);
    setFixedSize(twipsSize(5100, 1800));
    setFont(classicFont("MS Sans Serif", 8));

    m_lblAgain = new QLabel(QString::fromLatin1(kPrompt), this);
    m_lblAgain->setObjectName(QStringLiteral("lblAgain"));
    m_lblAgain->setGeometry(twipsRect(240, 120, 4620, 255));
    m_txtPasswordAgain
        = makePasswordField(this, "txtPasswordAgain", "Password again", twipsRect(240, 420, 4620, 525));
    m_txtPasswordAgain->setFont(classicFont("MS Sans Serif", 12));
    m_lblAgain->setBuddy(m_txtPasswordAgain);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(twipsRect(1440, 1140, 1560, 420));
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(twipsRect(3300, 1140, 1560, 420));
    // OK is the default button, so Enter presses it; Cancel is kept from taking that role when it
    // has focus.
    m_cmdCancel->setAutoDefault(false);

    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Set before exec, so typing goes straight into the field.
    m_txtPasswordAgain->setFocus();
}

std::optional<QString> PasswordAgainDialog::ask(QWidget *parent)
{
    PasswordAgainDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read before the dialog is destroyed at scope end; accepting an empty field gives an empty
    // string, not nullopt.
    return dialog.m_txtPasswordAgain->text();
}

} // namespace quillane
