#include "booklet/PictureBox.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace quillane {
namespace {
// One parsed renderer per picture for the whole run; several boxes share one.
QSvgRenderer *sharedRenderer(const QString &resource)
{
    static QHash<QString, QSvgRenderer *> renderers;
    QSvgRenderer *&renderer = renderers[resource];
    if (!renderer)
        renderer = new QSvgRenderer(resource);
    return renderer;
}
} // namespace

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

void PictureBox::setPicture(const QString &resource)
{
    m_picture = resource;
    m_renderer = resource.isEmpty() ? nullptr : sharedRenderer(resource);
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
    const int inset = m_bordered ? 1 : 0;
    if (m_renderer && m_renderer->isValid()) {
        painter.save();
        painter.setClipRect(rect().adjusted(inset, inset, -inset, -inset));
        painter.translate(inset, inset);
        m_renderer->render(&painter, QRectF(QPointF(0, 0), m_renderer->defaultSize()));
        painter.restore();
    }
    if (m_bordered) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace quillane
