#pragma once

class QRect;
class QWidget;

namespace quillane {

// Centres a top-level window on the screen it is on.
void centreOnScreen(QWidget *window);

// The part of a widget the user can see, in screen coordinates: its own
// rectangle cut by every parent's (a page larger than its frame shows only
// in part).
QRect visiblePartOnScreen(const QWidget *widget);

// Centres a floating window on the visible part of its owner, kept inside
// the screen's available area; with no visible owner, on the screen.
void centreOverOwner(QWidget *window, const QWidget *owner);

} // namespace quillane
