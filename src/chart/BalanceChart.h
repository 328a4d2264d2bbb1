#pragma once

#include "chart/BalanceChartData.h"
#include "chart/ChartAxes.h"

#include <QPointF>
#include <QVector>
#include <QWidget>

#include <functional>

namespace quillane {

// The balance of every transaction over time as a step line (with the page
// starts and the pages that do not follow on from the page before marked),
// or the money paid out and in per month as bars. Hovering a transaction
// shows its text; clicking it, or choosing it with Left/Right/Home/End and
// pressing Enter, hands its entry back through pointActivated(). Colours are
// the fixed ones of history/ChartColours.h.
class BalanceChart : public QWidget {
    Q_OBJECT
public:
    enum class View { Balance, MonthlyBars };

    explicit BalanceChart(QWidget *parent = nullptr);
    ~BalanceChart() override;

    void setData(BalanceChartData data);
    void setView(View view);
    View view() const { return m_view; }
    // The text of a transaction, shown when it is hovered or chosen.
    void setPointText(std::function<QString(int entry)> text);

    // Where a balance on a date stands in the Balance view, in widget
    // coordinates, for the current size and data.
    QPointF positionOf(QDate date, double balance) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void pointActivated(int entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Axes, scales and the drawn line depend only on data, size, font and
    // locale; they are worked out once for those, not on every paint.
    struct Layout {
        bool valid = false;
        AmountAxis amounts;
        ChartScale days;
        QVector<ChartTick> dateTicks;
        QVector<QPoint> line;
        QVector<int> pageColumns; // one each, however many pages start in a column
    };
    const Layout &layout() const;
    void invalidateLayout();

    bool isEmpty() const;
    void paintEmpty(QPainter &painter);
    void paintBalance(QPainter &painter);
    void paintLine(QPainter &painter);
    void paintMarks(QPainter &painter);
    // The point under pos, or -1 away from the Balance view's transactions.
    int pointAt(QPointF pos) const;
    int breakAt(QPointF pos) const;
    void showPointText(int index, QPoint globalPos);
    void hideOwnText();
    void moveCurrent(int index);

    BalanceChartData m_data;
    View m_view = View::Balance;
    std::function<QString(int)> m_pointText;
    int m_current = -1; // the point chosen from the keyboard or by a click
    mutable Layout m_layout;
};

} // namespace quillane
