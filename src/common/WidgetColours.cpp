/*
 * Colours widgets through their palettes: the Window role, painted by auto-fill, for panels, and
 * the Base role for text fields.
 */
#include "common/WidgetColours.h"

#include <QWidget>

namespace quillane {
namespace {
void setRole(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    // Starts from the widget's current palette, so every other role keeps its colour.
    QPalette p = widget->palette();
    p.setColor(role, colour);
    widget->setPalette(p);
}
} // namespace

void fillBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    setRole(widget, QPalette::Window, colour);
}

void setFieldBackground(QWidget *field, const QColor &colour)
{
    setRole(field, QPalette::Base, colour);
}

} // namespace quillane
