#pragma once

#include <QPushButton>

namespace quillane {

// A push button whose caption wraps onto several lines and stays centred, as
// the classic buttons of our pages do; text() keeps the caption unchanged.
class WrappingButton : public QPushButton {
    Q_OBJECT
public:
    WrappingButton(const QString &caption, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quillane
