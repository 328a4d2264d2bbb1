// How long the balance chart takes to paint 31,000 transactions (1,000 pages
// of 31): a repaint at a fixed size, and new data followed by a paint (which
// also works out the axes and the drawn line again). Beside them, the peer:
// the same steps drawn point by point as one polyline with a 2 px pen, as a
// chart that draws every point (a Qt Charts line series does) paints them.

#include "chart/BalanceChart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace quillane;

namespace {

BalanceChartData manyTransactions()
{
    BalanceChartData data;
    const QDate first(2000, 1, 1);
    for (int i = 0; i < 31000; ++i)
        data.points.append({ first.addDays(i / 4), 1000 + 900 * std::sin(i * 0.003) + (i % 7) * 25, i });
    for (int page = 1; page < 1000; ++page)
        data.pageStarts.append(data.points[page * 31].date);
    return data;
}

} // namespace

class BenchBalanceChart : public QObject {
    Q_OBJECT
private slots:
    void repaint()
    {
        BalanceChart chart;
        chart.resize(800, 400);
        chart.setData(manyTransactions());
        QImage image(chart.size(), QImage::Format_RGB32);
        chart.render(&image);
        QBENCHMARK
        {
            chart.render(&image);
        }
    }

    void peerEveryPointAsPolyline()
    {
        const BalanceChartData data = manyTransactions();
        const QSize size(800, 400);
        const double firstDay = double(data.points.first().date.toJulianDay());
        const double days = double(data.points.last().date.toJulianDay()) - firstDay;
        QPolygonF steps;
        double previousY = 0;
        for (int i = 0; i < data.points.size(); ++i) {
            const double x = (double(data.points[i].date.toJulianDay()) - firstDay) / days * size.width();
            const double y = size.height() - data.points[i].balance / 2000 * size.height();
            if (i > 0)
                steps << QPointF(x, previousY);
            steps << QPointF(x, y);
            previousY = y;
        }
        QImage image(size, QImage::Format_RGB32);
        QBENCHMARK
        {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(QPen(QColor(0x1f5fbf), 2));
            painter.drawPolyline(steps);
        }
    }

    void newDataAndPaint()
    {
        BalanceChart chart;
        chart.resize(800, 400);
        const BalanceChartData data = manyTransactions();
        QImage image(chart.size(), QImage::Format_RGB32);
        QBENCHMARK
        {
            chart.setData(data);
            chart.render(&image);
        }
    }
};

QTEST_MAIN(BenchBalanceChart)
#include "bench_balancechart.moc"
