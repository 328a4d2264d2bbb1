#include "common/ArrowScrollBar.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOptionSlider>

#include <algorithm>

namespace quillane {
namespace {

// Room inside a button's raised edge, which the style draws two pixels wide.
constexpr int kEdge = 2;

// A triangle pointing towards `towards` (-1 up or left, +1 down or right),
// centred in `inside`.
QPolygon arrow(const QRect &inside, Qt::Orientation orientation, int towards)
{
    const bool vertical = orientation == Qt::Vertical;
    const int along = vertical ? inside.height() : inside.width();
    const int across = vertical ? inside.width() : inside.height();
    const int depth = std::max(2, std::min(along - 2, (across - 2) / 2));
    const int half = depth - 1;
    const QPoint centre = inside.center();
    // Tip and base measured along the bar's direction from the centre.
    const int tip = towards * (depth / 2);
    const int base = tip - towards * (depth - 1);
    auto at = [&](int alongOffset, int acrossOffset) {
        return vertical ? centre + QPoint(acrossOffset, alongOffset) : centre + QPoint(alongOffset, acrossOffset);
    };
    return QPolygon({ at(tip, 0), at(base, -half), at(base, half) });
}

} // namespace

ArrowScrollBar::ArrowScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

void ArrowScrollBar::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);

    QStyleOptionSlider option;
    initStyleOption(&option);
    QPainter painter(this);
    const struct {
        QStyle::SubControl button;
        int towards;
    } buttons[] = { { QStyle::SC_ScrollBarSubLine, -1 }, { QStyle::SC_ScrollBarAddLine, 1 } };
    for (const auto &b : buttons) {
        QRect inside = style()->subControlRect(QStyle::CC_ScrollBar, &option, b.button, this)
                           .adjusted(kEdge, kEdge, -kEdge, -kEdge);
        if (inside.isEmpty())
            continue;
        painter.fillRect(inside, option.palette.button());
        const bool pressed = option.activeSubControls == b.button && (option.state & QStyle::State_Sunken);
        if (pressed)
            inside.translate(1, 1);
        const bool enabled = isEnabled()
            && (b.towards < 0 ? value() > minimum() : value() < maximum());
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? option.palette.buttonText() : option.palette.mid());
        painter.drawPolygon(arrow(inside, orientation(), b.towards));
    }
}

} // namespace quillane
