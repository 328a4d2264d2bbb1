/*
 * Builds a named, masked one-line field at a fixed geometry on its parent, which owns it.
 */
#include "shell/PasswordField.h"

#include <QLineEdit>

namespace quillane {

QLineEdit *makePasswordField(QWidget *parent, const char *objectName, const char *spokenName, QRect geometry)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(QString::fromLatin1(spokenName));
    field->setGeometry(geometry);
    field->setEchoMode(QLineEdit::Password);
    // The property takes a character code rather than a quoted character.
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    return field;
}

} // namespace quillane
