#include "register/UndoKeyCatch.h"

#include <QKeyEvent>

namespace quillane {

bool catchUndoKey(QEvent *event, const std::function<void()> &undo)
{
    const bool shortcut = event->type() == QEvent::ShortcutOverride;
    if (!shortcut && event->type() != QEvent::KeyPress)
        return false;
    if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo))
        return false;
    if (shortcut)
        event->accept(); // deliver it as a key press, to us
    else
        undo();
    return true;
}

} // namespace quillane
