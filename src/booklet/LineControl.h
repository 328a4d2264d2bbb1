#pragma once

#include "booklet/BookletGeometry.h"

#include <QWidget>

namespace quillane {

// A straight horizontal or vertical line between two points given in twips,
// drawn solid or dash-dot, one or more pixels wide. The widget covers the
// line's own pixels, so moving the line moves just them.
class LineControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int x1Twips READ x1Twips)
    Q_PROPERTY(int y1Twips READ y1Twips)
    Q_PROPERTY(int x2Twips READ x2Twips)
    Q_PROPERTY(int y2Twips READ y2Twips)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
public:
    explicit LineControl(QWidget *parent = nullptr);

    void setLine(const TwipsLine &line);
    // Moves a horizontal line to another y, keeping its ends' x.
    void setY(int yTwips);
    int x1Twips() const { return m_line.x1; }
    int y1Twips() const { return m_line.y1; }
    int x2Twips() const { return m_line.x2; }
    int y2Twips() const { return m_line.y2; }

    void setBorderWidth(int pixels);
    int borderWidth() const { return m_width; }
    void setDashDot(bool dashDot);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateGeometryFromLine();

    TwipsLine m_line {};
    int m_width = 1;
    bool m_dashDot = false;
};

} // namespace quillane
