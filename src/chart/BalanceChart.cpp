/*
 * Draws the chart as either the cached Balance layout or the monthly bars, chosen by m_view.
 * layout() derives the date and amount ranges from the points, breaks and page starts, then builds
 * the axes, the pixel step line and the page-start columns, and keeps them until setData, a
 * resize, or a font or locale change calls invalidateLayout. Balance painting, hit testing and
 * positionOf all read that same cache, so marks and tooltips line up with the drawn line.
 * m_current is an index into m_data.points shared by clicks, the arrow keys and the focus
 * highlight, and is dropped whenever the data is replaced.
 */
#include "chart/BalanceChart.h"
#include "chart/BalanceLine.h"
#include "chart/ChartColours.h"
#include "chart/MonthlyBars.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

constexpr int kMargin = 4;
constexpr int kDayInset = 8; // keeps marks on the first and last day clear of the plot's edges
constexpr double kAmountPadding = 0.08; // of the balance range, above and below
constexpr double kMarkSize = 10;
constexpr double kMarkReach = 8; // how near the mouse must come to a mark to show its text
constexpr double kHighlightRadius = 5;

double dayOf(QDate date)
{
    // Julian day numbers give dates a linear axis where consecutive days differ by exactly 1,
    // across month and year ends.
    return double(date.toJulianDay());
}

// The dates and balances the Balance view must show.
struct Extent {
    QDate first;
    QDate last;
    double low = 0;
    double high = 0;

    // The first call takes its date and balance as both ends of each range; later calls only widen
    // them, so the order of calls does not matter.
    void include(QDate date, double balance)
    {
        if (!first.isValid()) {
            first = last = date;
            low = high = balance;
        }
        first = std::min(first, date);
        last = std::max(last, date);
        low = std::min(low, balance);
        high = std::max(high, balance);
    }
};

// Only called when there is at least one point, so the points loop makes the extent valid before
// breaks and page starts widen it.
Extent extentOf(const BalanceChartData &data)
{
    Extent extent;
    for (const BalanceChartPoint &point : data.points)
        extent.include(point.date, point.balance);
    for (const BalanceChartBreak &chainBreak : data.breaks) {
        extent.include(chainBreak.date, chainBreak.startingBalance);
        extent.include(chainBreak.date, chainBreak.previousLastBalance);
    }
    // Passing the current low means page starts widen only the date range and leave the amount
    // range alone.
    for (QDate date : data.pageStarts)
        extent.include(date, extent.low);
    // A single day still needs a width to stand in.
    if (extent.first == extent.last) {
        extent.first = extent.first.addDays(-1);
        extent.last = extent.last.addDays(1);
    }
    return extent;
}

// Several page starts can land in one pixel column on a long history; sorting and removing repeats
// leaves one dashed line per column, so columns 40, 40, 41 become 40, 41.
void fillPageColumns(const QVector<QDate> &pageStarts, const ChartScale &days, QVector<int> &columns)
{
    columns.clear();
    for (QDate date : pageStarts)
        columns.append(int(std::floor(days.map(dayOf(date)))));
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
}

} // namespace

BalanceChart::BalanceChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("balanceChart"));
    setAccessibleName(QStringLiteral("Balance chart"));
    setAccessibleDescription(QStringLiteral("The Monthly totals table holds the same figures as text."));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Every paint fills the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BalanceChart::~BalanceChart() = default;

void BalanceChart::setData(BalanceChartData data)
{
    m_data = std::move(data);
    // Indices into the old points mean nothing in the new data, so the chosen point is dropped
    // until focus or a click chooses one again.
    m_current = -1;
    hideOwnText();
    invalidateLayout();
}

void BalanceChart::setView(View view)
{
    if (m_view == view)
        return;
    m_view = view;
    // The cached layout does not depend on the view, so a repaint is enough here.
    hideOwnText();
    update();
}

void BalanceChart::setPointText(std::function<QString(int entry)> text)
{
    m_pointText = std::move(text);
}

QPointF BalanceChart::positionOf(QDate date, double balance) const
{
    const Layout &current = layout();
    return { current.days.map(dayOf(date)), current.amounts.scale.map(balance) };
}

QSize BalanceChart::sizeHint() const
{
    return { 600, 300 };
}

QSize BalanceChart::minimumSizeHint() const
{
    return { 200, 120 };
}

const BalanceChart::Layout &BalanceChart::layout() const
{
    // valid is set before the empty check, so with no points the default layout is returned and
    // reused until the next invalidation.
    if (m_layout.valid)
        return m_layout;
    m_layout.valid = true;
    if (m_data.points.isEmpty())
        return m_layout;
    const Extent extent = extentOf(m_data);
    // With balances from 100 to 600 the padding is 40 and the axis runs 60 to 640; a flat 50 gives
    // max(1, 5) = 5, so 45 to 55; a flat 0 gives 1, so -1 to 1, keeping the range nonzero.
    const double padding = extent.high > extent.low ? (extent.high - extent.low) * kAmountPadding
                                                    : std::max(1.0, std::abs(extent.high) * 0.1);

    const QFontMetrics metrics = fontMetrics();
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    m_layout.amounts = layoutAmountAxis(area, extent.low - padding, extent.high + padding, metrics, locale());
    const QRectF &plot = m_layout.amounts.plot;
    m_layout.days
        = { dayOf(extent.first), dayOf(extent.last), plot.left() + kDayInset, plot.right() - kDayInset };
    m_layout.dateTicks = dateTicks(extent.first, extent.last, int(plot.width()), metrics, locale());
    // The line's last level is carried on to the plot's right edge.
    buildBalanceLine(m_data.points, m_layout.days, m_layout.amounts.scale, int(plot.right()), m_layout.line);
    fillPageColumns(m_data.pageStarts, m_layout.days, m_layout.pageColumns);
    return m_layout;
}

void BalanceChart::invalidateLayout()
{
    m_layout.valid = false;
    update();
}

bool BalanceChart::isEmpty() const
{
    return m_view == View::Balance ? m_data.points.isEmpty() : m_data.months.isEmpty();
}

void BalanceChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(chartcolour::kBackground));
    if (isEmpty())
        paintEmpty(painter);
    else if (m_view == View::Balance)
        paintBalance(painter);
    else
        paintMonthlyBars(
            painter, QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin), m_data.months, locale());
}

void BalanceChart::paintEmpty(QPainter &painter)
{
    painter.setPen(QColor(chartcolour::kText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No transactions to chart"));
}

void BalanceChart::paintBalance(QPainter &painter)
{
    const Layout &current = layout();
    const QRectF &plot = current.amounts.plot;
    paintAmountAxis(painter, current.amounts);
    paintDateAxis(painter, rect(), plot, current.days, current.dateTicks);

    const ChartScale &amounts = current.amounts.scale;
    // The zero line is drawn only when the axis spans both signs; rounding and adding 0.5 centres
    // the one-pixel pen on a pixel row so it stays sharp, as the +0.5 does for the page-start
    // columns below.
    if (amounts.low < 0 && amounts.high > 0) {
        painter.setPen(QColor(chartcolour::kZeroLine));
        const double zero = std::round(amounts.map(0)) + 0.5;
        painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    }
    painter.setPen(QPen(QColor(chartcolour::kPageStart), 1, Qt::DashLine));
    for (int column : current.pageColumns)
        painter.drawLine(QPointF(column + 0.5, plot.top()), QPointF(column + 0.5, plot.bottom()));
    paintLine(painter);
    paintMarks(painter);
}

void BalanceChart::paintLine(QPainter &painter)
{
    // Every stretch of a step line is level or upright, so each is filled as a
    // rectangle two pixels thick: exact pixels, and far quicker than stroking
    // thousands of vertices with a wide pen.
    const QVector<QPoint> &line = layout().line;
    const QColor colour(chartcolour::kLine);
    // A single vertex gives no segments, so it is drawn as a 2x2 square instead.
    if (line.size() == 1)
        painter.fillRect(QRect(line.constFirst(), QSize(2, 2)), colour);
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPoint a = line[i - 1];
        const QPoint b = line[i];
        // A QRect built from two corners includes its bottom-right pixel, so the +1 makes each
        // stretch two pixels across its thin side: a level stretch from (10,50) to (20,50) fills
        // columns 10 to 21 and rows 50 to 51.
        painter.fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QPoint(std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1)),
            colour);
    }
}

void BalanceChart::paintMarks(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(chartcolour::kBreak));
    // Each break is an upward triangle kMarkSize wide, centred on that page's starting balance at
    // its date.
    for (const BalanceChartBreak &chainBreak : std::as_const(m_data.breaks)) {
        const QPointF at = positionOf(chainBreak.date, chainBreak.startingBalance);
        const double half = kMarkSize / 2;
        const QPointF triangle[] = { { at.x(), at.y() - half }, { at.x() + half, at.y() + half },
            { at.x() - half, at.y() + half } };
        painter.drawPolygon(triangle, 3);
    }
    // The highlight circle shows only while the widget has focus, which is why both focus events
    // repaint.
    if (hasFocus() && m_current >= 0) {
        const BalanceChartPoint &point = m_data.points[m_current];
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(chartcolour::kHighlight), 2));
        painter.drawEllipse(positionOf(point.date, point.balance), kHighlightRadius, kHighlightRadius);
    }
}

int BalanceChart::pointAt(QPointF pos) const
{
    if (m_view != View::Balance || m_data.points.isEmpty())
        return -1;
    const Layout &current = layout();
    // The reach margin lets a point on the plot's edge still be hovered from just outside it.
    if (!current.amounts.plot.adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach).contains(pos))
        return -1;
    // Converts the position back to a day and a balance and lets nearestPoint choose; any position
    // inside the box finds some point, however far it is from the line.
    return nearestPoint(m_data.points, current.days.unmap(pos.x()), current.amounts.scale.unmap(pos.y()));
}

int BalanceChart::breakAt(QPointF pos) const
{
    if (m_view != View::Balance || m_data.points.isEmpty())
        return -1;
    // The first break whose mark centre lies within kMarkReach pixels in straight-line distance is
    // taken.
    for (qsizetype i = 0; i < m_data.breaks.size(); ++i) {
        const QPointF offset = pos - positionOf(m_data.breaks[i].date, m_data.breaks[i].startingBalance);
        if (std::hypot(offset.x(), offset.y()) <= kMarkReach)
            return int(i);
    }
    return -1;
}

void BalanceChart::showPointText(int index, QPoint globalPos)
{
    // No point, no text function or an empty text all hide the tooltip rather than show a blank
    // one.
    const QString text = index >= 0 && m_pointText ? m_pointText(m_data.points[index].entry) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, text, this);
}

void BalanceChart::hideOwnText()
{
    // Our text shows only while the mouse is over the chart or it has the focus.
    if (underMouse() || hasFocus())
        QToolTip::hideText();
}

void BalanceChart::moveCurrent(int index)
{
    // Clamping keeps the keys within the points: with 5 points, Right from index 4 stays on 4, and
    // Left from the unset -1 lands on 0; keyPressEvent only calls this when there is at least one
    // point.
    m_current = std::clamp(index, 0, int(m_data.points.size()) - 1);
    update();
    const BalanceChartPoint &point = m_data.points[m_current];
    // There is no mouse position for a keyboard move, so the tooltip is placed at the chosen
    // point's mark in screen coordinates.
    showPointText(m_current, mapToGlobal(positionOf(point.date, point.balance).toPoint()));
}

void BalanceChart::resizeEvent(QResizeEvent *event)
{
    invalidateLayout();
    QWidget::resizeEvent(event);
}

void BalanceChart::changeEvent(QEvent *event)
{
    // Font and locale shape the tick labels and their spacing, so either change forces a new
    // layout.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange)
        invalidateLayout();
    QWidget::changeEvent(event);
}

void BalanceChart::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint globalPos = event->globalPosition().toPoint();
    // A break mark under the mouse takes precedence over the point beneath it.
    const int chainBreak = breakAt(event->position());
    if (chainBreak >= 0)
        QToolTip::showText(globalPos, m_data.breaks[chainBreak].text, this);
    else
        showPointText(pointAt(event->position()), globalPos);
    QWidget::mouseMoveEvent(event);
}

void BalanceChart::mousePressEvent(QMouseEvent *event)
{
    // Only a left click that hits a point is consumed; anything else goes on to QWidget.
    const int index = event->button() == Qt::LeftButton ? pointAt(event->position()) : -1;
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The click also becomes the keyboard choice, so the arrow keys continue from the clicked
    // point.
    m_current = index;
    update();
    emit pointActivated(m_data.points[index].entry);
}

void BalanceChart::leaveEvent(QEvent *event)
{
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

void BalanceChart::keyPressEvent(QKeyEvent *event)
{
    // Outside the Balance view or with no points, keys go to QWidget so focus navigation and
    // parents still receive them.
    if (m_view != View::Balance || m_data.points.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        moveCurrent(m_current - 1);
        break;
    case Qt::Key_Right:
        moveCurrent(m_current + 1);
        break;
    case Qt::Key_Home:
        moveCurrent(0);
        break;
    case Qt::Key_End:
        moveCurrent(int(m_data.points.size()) - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current >= 0)
            emit pointActivated(m_data.points[m_current].entry);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void BalanceChart::focusInEvent(QFocusEvent *event)
{
    // The chosen point is the chart's focus mark, so focus always shows one.
    if (m_current < 0 && !m_data.points.isEmpty())
        m_current = 0;
    update();
    QWidget::focusInEvent(event);
}

void BalanceChart::focusOutEvent(QFocusEvent *event)
{
    // Repaints so the focus-only highlight disappears.
    update();
    QWidget::focusOutEvent(event);
}

} // namespace quillane
