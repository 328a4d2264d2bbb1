#pragma once

class QWidget;

namespace quillane {

// Menu shortcuts go before the editing keys of the focused control: a text
// field would otherwise take Ctrl+E as "end of line" and File > Exit would
// never run. Installed once for the whole application.
void giveMenuShortcutsPriority();

// Lets a floating tool window (the calculator, say) use the menu shortcuts of
// the main window that owns it, so they work wherever the focus stands.
void shareMenuShortcuts(QWidget *toolWindow, QWidget *mainWindow);

} // namespace quillane
