#pragma once

#include <QRect>

class QLineEdit;
class QWidget;

namespace quillane {

// A one-line field that shows every typed character as "*" (Qt's own mask
// character here is a round dot). A screen reader hears `spokenName` and is
// told the text is protected.
QLineEdit *makePasswordField(QWidget *parent, const char *objectName, const char *spokenName, QRect geometry);

} // namespace quillane
