#pragma once

#include <QString>

class QWidget;

namespace quillane {

// The text of a page's field, whether it is a one-line field (QLineEdit) or
// a multi-line one (MultiLineField): pages treat both alike.
QString textOfField(const QWidget *field);
void setTextOfField(QWidget *field, const QString &text);

} // namespace quillane
