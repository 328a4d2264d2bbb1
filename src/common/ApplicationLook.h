#pragma once

namespace quillane {

// The classic look every window is drawn for: Qt's "Windows" style (which also
// draws without transparency, so printed pages stay vectors), the classic
// faces mapped onto installed fonts, and "MS Sans Serif" 8 pt as the default.
// Call once the QApplication exists, before any window is built.
void applyApplicationLook();

} // namespace quillane
