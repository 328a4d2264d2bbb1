/*
 * Centres a window's whole frame on its screen's available area; a window with no screen is left
 * where it is.
 */
#include "shell/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace quillane {

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace quillane
