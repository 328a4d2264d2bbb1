#include "app/Application.h"

namespace quillane {
Application::Application() = default;
bool Application::start() { return true; }
} // namespace quillane
