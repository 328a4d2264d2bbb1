/*
 * Keeps each widget's box in exact twips as four dynamic properties beside its pixel geometry, so
 * a later move starts from the twips and not from rounded pixels.
 */
#include "booklet/TwipsPlacement.h"

#include "common/Twips.h"

#include <QWidget>

namespace quillane {

void placeInTwips(QWidget *widget, const TwipsBox &box)
{
    widget->setProperty("leftTwips", box.left);
    widget->setProperty("topTwips", box.top);
    widget->setProperty("widthTwips", box.width);
    widget->setProperty("heightTwips", box.height);
    widget->setGeometry(twipsRect(box.left, box.top, box.width, box.height));
}

void moveTopInTwips(QWidget *widget, int topTwips)
{
    // Needs a widget placed earlier by placeInTwips: on any other widget the properties are unset,
    // toInt() reads them as 0, and the box becomes zero-sized at the origin.
    TwipsBox box = twipsBoxOf(widget);
    box.top = topTwips;
    placeInTwips(widget, box);
}

TwipsBox twipsBoxOf(const QWidget *widget)
{
    return { widget->property("leftTwips").toInt(), widget->property("topTwips").toInt(),
        widget->property("widthTwips").toInt(), widget->property("heightTwips").toInt() };
}

} // namespace quillane
