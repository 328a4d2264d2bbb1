/*
 * Places top-level and floating windows on screen. It picks a screen (the owner's, else the
 * window's, else the primary one), takes its available area, and moves the window's frame
 * rectangle, title bar and borders included, as little as needed to lie inside it.
 * visiblePartOnScreen cuts a widget's global rectangle by its parents' to find where an owner
 * really shows. clientGeometryInside does the same clamping for a client rectangle by adding the
 * frame margins before movedInside and removing them after.
 */
#include "common/WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quillane {
namespace {

QRect globalRect(const QWidget *widget)
{
    // mapToGlobal of the widget's origin gives its top-left corner in screen coordinates; the size
    // is unchanged.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QRect availableArea(const QScreen *screen)
{
    // No screen gives an invalid rectangle, which callers take as "leave the window where it is".
    return screen ? screen->availableGeometry() : QRect();
}

// Moves the window's frame to the given place, kept inside the area.
void placeFrame(QWidget *window, const QRect &frame, const QRect &area)
{
    // move() places the frame's top-left corner.
    window->move((area.isValid() ? movedInside(frame, area) : frame).topLeft());
}

const QScreen *screenOf(const QWidget *window, const QWidget *owner)
{
    // The owner's screen comes first so a floating window follows its owner rather than where it
    // last stood.
    const QScreen *screen = owner ? owner->screen() : window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

void centreOnScreen(QWidget *window)
{
    const QRect area = availableArea(screenOf(window, nullptr));
    if (!area.isValid())
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    placeFrame(window, frame, area);
}

QRect visiblePartOnScreen(const QWidget *widget)
{
    if (!widget)
        return {};
    QRect visible = globalRect(widget);
    // Stops after the first ancestor that is a window; example: a page at (0,0) sized 800x600
    // inside a window at (0,0) sized 400x300 leaves (0,0) sized 400x300.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        visible &= globalRect(parent);
        if (parent->isWindow())
            break;
    }
    return visible;
}

void centreOverOwner(QWidget *window, const QWidget *owner)
{
    const QRect visible = visiblePartOnScreen(owner);
    // The screen holding the centre of the owner's visible part is the one the window opens on; a
    // hidden owner falls back to the window's own screen.
    const QScreen *screen = visible.isEmpty() ? window->screen() : QGuiApplication::screenAt(visible.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = availableArea(screen);
    QRect frame = window->frameGeometry();
    frame.moveCenter(visible.isEmpty() ? area.center() : visible.center());
    placeFrame(window, frame, area);
}

void keepInsideOwnerScreen(QWidget *window, const QWidget *owner)
{
    const QRect area = availableArea(screenOf(window, owner));
    const QRect frame = window->frameGeometry();
    // A frame already inside the area is not moved at all.
    if (area.isValid() && !area.contains(frame))
        placeFrame(window, frame, area);
}

QRect movedInside(QRect rect, const QRect &area)
{
    // QRect's right() is left+width-1, hence the +1; example: area 0..1919, a rect at left 1800
    // and width 200 goes to min(1800, 1720) = 1720; width 2000 gives max(0, -80) = 0, keeping the
    // left edge inside.
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width())));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height())));
    return rect;
}

QMargins windowFrameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // Each margin is the distance between the frame's and the client's matching edges; before
    // placement both rectangles coincide and all margins are 0.
    return { client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom() };
}

QRect clientGeometryInside(
    const QPoint &clientTopLeft, const QSize &clientSize, const QMargins &frame, const QRect &area)
{
    // Example: area 1920x1080 with margins 8,30,8,8 leaves room 1904x1042, so a client asking for
    // 2000x1200 is cut to that before the framed rectangle is moved inside.
    const QSize room = area.size().shrunkBy(frame);
    const QRect outer = QRect(clientTopLeft, clientSize.boundedTo(room)).marginsAdded(frame);
    return movedInside(outer, area).marginsRemoved(frame);
}

} // namespace quillane
