#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace quillane {

// libofx's switches for console messages are process globals, and it keeps
// other state of its own: one reading at a time per process.
std::timed_mutex &libofxMutex();

// Reads the file with libofx in this process and hands each record (see
// OfxRecords.h) to `sink`, the end record last. The caller holds
// libofxMutex() (or is a process of its own). Console messages are off.
void runLibofx(const char *path, const std::function<void(const std::string &record)> &sink);

} // namespace quillane
