#pragma once

#include <QScrollBar>

namespace quillane {

// A scroll bar whose arrows fill their buttons. The style shrinks an arrow
// with its button, so on a bar as short as two buttons the arrows come out as
// dots; here each arrow is a solid triangle as wide as its button allows.
class ArrowScrollBar : public QScrollBar {
    Q_OBJECT
public:
    ArrowScrollBar(Qt::Orientation orientation, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quillane
