#pragma once

#include <functional>

class QEvent;

namespace quillane {

// Ctrl+Z taken from the page's fields for an undo of the page's own: the
// shortcut override is claimed so that the key arrives as a key press, and
// the press runs `undo`. True when the event was taken.
bool catchUndoKey(QEvent *event, const std::function<void()> &undo);

} // namespace quillane
