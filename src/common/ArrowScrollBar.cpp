#include "common/ArrowScrollBar.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace quillane {
namespace {

// Room inside a button's raised edge, which the style draws two pixels wide.
constexpr int kEdge = 2;

// A solid triangle pointing towards `towards` (-1 up or left, +1 down or
// right), centred in `inside`, drawn a pixel row at a time: the tip one
// pixel wide, each row two wider, as classic arrows are.
void drawArrow(
    QPainter &painter, const QRect &inside, Qt::Orientation orientation, int towards, const QBrush &brush)
{
    const bool vertical = orientation == Qt::Vertical;
    const int along = vertical ? inside.height() : inside.width();
    const int across = vertical ? inside.width() : inside.height();
    const int depth = std::max(2, std::min(along - 2, (across - 1) / 2));
    const QPoint centre = inside.center();
    for (int row = 0; row < depth; ++row) {
        // Rows counted from the tip, which points away from the centre.
        const int offset = towards * (depth / 2 - row);
        const QRect line = vertical ? QRect(centre.x() - row, centre.y() + offset, 2 * row + 1, 1)
                                    : QRect(centre.x() + offset, centre.y() - row, 1, 2 * row + 1);
        painter.fillRect(line, brush);
    }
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
        QRect inside = style()
                           ->subControlRect(QStyle::CC_ScrollBar, &option, b.button, this)
                           .adjusted(kEdge, kEdge, -kEdge, -kEdge);
        if (inside.isEmpty())
            continue;
        painter.fillRect(inside, option.palette.button());
        const bool pressed = option.activeSubControls == b.button && (option.state & QStyle::State_Sunken);
        if (pressed)
            inside.translate(1, 1);
        const bool enabled = isEnabled() && (b.towards < 0 ? value() > minimum() : value() < maximum());
        drawArrow(painter, inside, orientation(), b.towards,
            enabled ? option.palette.buttonText() : option.palette.mid());
    }
}

} // namespace quillane
