#pragma once

#include "common/ControlGeometry.h"

class QFont;
class QFrame;
class QPushButton;
class QWidget;

namespace quillane {

// A button of a fixed layout: caption wrapped and centred, never a default.
QPushButton *makeLayoutButton(QWidget *parent, const ControlGeometry &geometry, const QFont &font);
// The plain white sunken panel a page's grid stands on.
QFrame *makeWhitePanel(QWidget *parent, const ControlGeometry &geometry);

} // namespace quillane
