#pragma once

#include "booklet/BookletGeometry.h"

class QWidget;

namespace quillane {

// Places a control by its twips box. The widget's geometry is in whole
// pixels, so the exact twips are kept beside it as the properties leftTwips,
// topTwips, widthTwips and heightTwips: they are what the layout tables say.
void placeInTwips(QWidget *widget, const TwipsBox &box);
void moveTopInTwips(QWidget *widget, int topTwips);
TwipsBox twipsBoxOf(const QWidget *widget);

} // namespace quillane
