#pragma once

#include <QColor>

class QWidget;

namespace quillane {

// Fills a window or panel with a colour (its own background, painted).
void fillBackground(QWidget *widget, const QColor &colour);
// The background of a text field.
void setFieldBackground(QWidget *field, const QColor &colour);

} // namespace quillane
