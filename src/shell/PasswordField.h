#pragma once

#include <QRect>

class QLineEdit;
class QWidget;

namespace quillane {

// A one-line field that shows every typed character as "*" (Qt's own mask
// character here is a round dot).
QLineEdit *makePasswordField(QWidget *parent, const char *objectName, QRect geometry);

} // namespace quillane
