#include "common/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quillane {
namespace {

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Moves the window's frame to the given place, its top-left kept on screen.
void placeFrame(QWidget *window, QRect frame, const QRect &screenArea)
{
    if (screenArea.isValid()) {
        frame.moveLeft(std::max(screenArea.left(), std::min(frame.left(), screenArea.right() + 1 - frame.width())));
        frame.moveTop(std::max(screenArea.top(), std::min(frame.top(), screenArea.bottom() + 1 - frame.height())));
    }
    // move() places the frame's top-left corner.
    window->move(frame.topLeft());
}

} // namespace

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QRect visiblePartOnScreen(const QWidget *widget)
{
    if (!widget)
        return {};
    QRect visible = globalRect(widget);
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
    const QScreen *screen = visible.isEmpty() ? window->screen() : QGuiApplication::screenAt(visible.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen ? screen->availableGeometry() : QRect();
    QRect frame = window->frameGeometry();
    frame.moveCenter(visible.isEmpty() ? screenArea.center() : visible.center());
    placeFrame(window, frame, screenArea);
}

} // namespace quillane
