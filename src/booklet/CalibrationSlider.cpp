/*
 * Gives the vertical calibration slider an accessible interface that reports and accepts the
 * offset instead of the raw position. The factory is installed once, when the first slider is
 * constructed, and answers only for CalibrationSlider, returning null so Qt handles every other
 * class.
 */
#include "booklet/CalibrationSlider.h"

#include "booklet/BookletLayout.h"

#include <QAccessibleWidget>

#include <mutex>

namespace quillane {
namespace {
// Offset and position mirror each other about the centre: with the centre at 10, position 0 gives
// offset 10, position 20 gives -10, and positionOf undoes offsetOf.
int offsetOf(int position)
{
    return calibration::kCentrePosition - position;
}

int positionOf(int offset)
{
    return calibration::kCentrePosition - offset;
}

class CalibrationSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit CalibrationSliderAccessible(QSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return calibration::offsetText(slider()->value());
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return offsetOf(slider()->value()); }
    void setCurrentValue(const QVariant &value) override
    {
        // As a user's move: the page is laid out for the new offset.
        slider()->setSliderPosition(positionOf(value.toInt()));
        slider()->triggerAction(QAbstractSlider::SliderMove);
    }
    // Swapped on purpose: the lowest position, 0, is the highest offset, and the highest position
    // the lowest.
    QVariant maximumValue() const override { return offsetOf(slider()->minimum()); }
    QVariant minimumValue() const override { return offsetOf(slider()->maximum()); }
    QVariant minimumStepSize() const override { return 1; }

private:
    QSlider *slider() const { return static_cast<QSlider *>(widget()); }
};

QAccessibleInterface *calibrationSliderFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(CalibrationSlider::staticMetaObject.className()))
        return new CalibrationSliderAccessible(static_cast<CalibrationSlider *>(object));
    return nullptr;
}
} // namespace

CalibrationSlider::CalibrationSlider(QWidget *parent)
    : QSlider(Qt::Vertical, parent)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(calibrationSliderFactory); });
}

} // namespace quillane
