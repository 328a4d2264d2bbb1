#pragma once

#include "booklet/BookletGeometry.h"

class QFont;
class QString;
class QTextEdit;
class QWidget;

namespace quillane {

// A borderless white multi-line text field without scroll bars, placed by its
// twips box: the on-screen texts of the booklet and cover windows.
QTextEdit *makeTextArea(
    QWidget *parent, const QString &name, const TwipsBox &box, const QFont &font, bool centred);

} // namespace quillane
