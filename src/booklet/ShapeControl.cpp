/*
 * Draws a black one-pixel outline fitted inside the widget and lets mouse events pass through.
 */
#include "booklet/ShapeControl.h"

#include <QPainter>

namespace quillane {

ShapeControl::ShapeControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quillane
