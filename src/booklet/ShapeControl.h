#pragma once

#include <QWidget>

namespace quillane {

// A rectangle outline, one pixel wide, transparent inside.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    explicit ShapeControl(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quillane
