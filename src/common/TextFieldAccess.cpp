/*
 * Reads and writes a page field's text, using QLineEdit's own text when the widget is one and
 * MultiLineField's otherwise.
 */
#include "common/TextFieldAccess.h"

#include "common/MultiLineField.h"

#include <QLineEdit>

namespace quillane {

QString textOfField(const QWidget *field)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    // Any widget that is not a QLineEdit is cast without a check, so callers pass only these two
    // kinds of field.
    return static_cast<const MultiLineField *>(field)->text();
}

void setTextOfField(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else
        static_cast<MultiLineField *>(field)->setText(text);
}

} // namespace quillane
