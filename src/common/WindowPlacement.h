#pragma once

class QMargins;
class QPoint;
class QRect;
class QSize;
class QWidget;

namespace quillane {

// Centres a top-level window on the available area of the screen it is on.
void centreOnScreen(QWidget *window);

// The part of a widget the user can see, in screen coordinates: its own
// rectangle cut by every parent's (a page larger than its frame shows only
// in part).
QRect visiblePartOnScreen(const QWidget *widget);

// Centres a floating window on the visible part of its owner, kept inside
// the screen's available area; with no visible owner, on the screen.
void centreOverOwner(QWidget *window, const QWidget *owner);

// Moves a floating window into the available area of its owner's screen
// when it does not lie there already; where it stands otherwise is left
// to the window system.
void keepInsideOwnerScreen(QWidget *window, const QWidget *owner);

// The rectangle moved as little as it takes to lie inside the area; one
// larger than the area keeps its top-left corner inside.
QRect movedInside(QRect rect, const QRect &area);

// The window system's frame (title bar, borders) around a top-level
// window's client area; none before the window is placed.
QMargins windowFrameMargins(const QWidget *window);

// Where a window's client area goes when it asks for `clientSize` at
// `clientTopLeft`: cut to what fits the area with the frame around it, and
// moved so that the frame lies in the area.
QRect clientGeometryInside(
    const QPoint &clientTopLeft, const QSize &clientSize, const QMargins &frame, const QRect &area);

} // namespace quillane
