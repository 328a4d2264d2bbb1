#pragma once

namespace quillane {

// The classic look every window is drawn for: Qt's "Windows" style (which also
// draws without transparency, so printed pages stay vectors), the classic
// faces mapped onto installed fonts, "MS Sans Serif" 8 pt as the default,
// menu shortcuts before field keys, and selections shown only in the focus.
// Call once the QApplication exists, before any window is built.
void applyApplicationLook();

} // namespace quillane
