#pragma once

namespace quillane {

// Title of every message box that names none of its own, and the application
// name under which the settings store keeps the password.
inline constexpr char kApplicationTitle[] = "1.Quillane";

} // namespace quillane
