#pragma once

class QWidget;

namespace quillane {

// Centres a top-level window on the screen it is on.
void centreOnScreen(QWidget *window);

} // namespace quillane
