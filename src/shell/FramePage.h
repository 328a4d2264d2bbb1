#pragma once

#include <QString>
#include <QWidget>

namespace quillane {

// A page that lives inside the frame window. Pages tell the frame what caption
// and size they want through signals, so they can be tested without a frame;
// the frame calls activate() each time the page becomes the active child.
class FramePage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void activate() {}

signals:
    void frameCaptionRequested(const QString &caption);
    void frameSizeRequested(int widthTwips, int heightTwips);
};

} // namespace quillane
