#pragma once

#include <QSlider>

namespace quillane {

// The calibration slider, positions 0 (top) to 20 (bottom). A screen reader
// hears it as the offset it sets, 10 at the top to -10 at the bottom as the
// scale beside it reads, not as its position; a value set through the screen
// reader moves it as the user would. (Its own class, because Qt's accessible
// slider is found before any factory of ours for a plain QSlider.)
class CalibrationSlider : public QSlider {
    Q_OBJECT
public:
    explicit CalibrationSlider(QWidget *parent = nullptr);
};

} // namespace quillane
