/*
 * Paints a background, then an optional shared SVG artwork clipped inside an optional one-pixel
 * frame, and draws the frame last so the artwork never covers it.
 */
#include "booklet/PictureBox.h"

#include "booklet/SvgArtwork.h"

#include <QPainter>

namespace quillane {

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

void PictureBox::setPicture(const QString &resource)
{
    m_picture = resource;
    // An empty resource drops the artwork, leaving just the background.
    m_artwork = resource.isEmpty() ? nullptr : SvgArtwork::shared(resource);
    update();
}

void PictureBox::setBackground(const QColor &color)
{
    m_background = color;
    update();
}

void PictureBox::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    // Bordered, the picture starts at (1, 1) and is clipped one pixel in from every edge, so it
    // stays inside the frame.
    const int inset = m_bordered ? 1 : 0;
    if (m_artwork && m_artwork->isValid()) {
        painter.save();
        painter.setClipRect(rect().adjusted(inset, inset, -inset, -inset));
        painter.translate(inset, inset);
        m_artwork->paint(&painter);
        painter.restore();
    }
    if (m_bordered) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace quillane
