/*
 * Turns a line given in twips into a widget just large enough to hold its pixels, then fills it or
 * draws a dash-dot line through it on paint. Each setter that moves or widens the line recomputes
 * the geometry; setDashDot only repaints.
 */
#include "booklet/LineControl.h"

#include "common/Twips.h"

#include <QPainter>

#include <algorithm>

namespace quillane {

LineControl::LineControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setLine(const TwipsLine &line)
{
    m_line = line;
    updateGeometryFromLine();
}

void LineControl::setY(int yTwips)
{
    m_line.y1 = yTwips;
    m_line.y2 = yTwips;
    updateGeometryFromLine();
}

void LineControl::setBorderWidth(int pixels)
{
    m_width = std::max(1, pixels);
    updateGeometryFromLine();
}

void LineControl::setDashDot(bool dashDot)
{
    m_dashDot = dashDot;
    update();
}

void LineControl::updateGeometryFromLine()
{
    const int x1 = twipsToPixels(std::min(m_line.x1, m_line.x2));
    const int x2 = twipsToPixels(std::max(m_line.x1, m_line.x2));
    const int y1 = twipsToPixels(std::min(m_line.y1, m_line.y2));
    const int y2 = twipsToPixels(std::max(m_line.y1, m_line.y2));
    // a wider line grows to both sides of its coordinate
    const int before = m_width / 2;
    // Equal pixel y means a horizontal line; its length counts both end pixels and its width is
    // centred on the line, e.g. width 3 at y 100 covers y 99 to 101. Any other line gets the
    // vertical box.
    if (y1 == y2)
        setGeometry(x1, y1 - before, x2 - x1 + 1, m_width);
    else
        setGeometry(x1 - before, y1, m_width, y2 - y1 + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_dashDot) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    QPen pen(Qt::black, m_width, Qt::DashDotLine, Qt::FlatCap);
    painter.setPen(pen);
    const QRectF r = rect();
    // The dashes run along the longer side, through the centre, one pixel past the end so the last
    // pixel is covered.
    if (width() >= height())
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right() + 1, r.center().y()));
    else
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom() + 1));
}

} // namespace quillane
