#pragma once

#include <QString>

namespace quillane {

// The application's current printer, shared by every printer selection
// dialog: the system's default queue until a dialog chooses another, which
// then stays current for the rest of the run.
struct PrinterChoice {
    QString name; // empty: the system's default queue at print time
    int copies = 1;
};

inline constexpr int kMinCopies = 1;
inline constexpr int kMaxCopies = 32767;

PrinterChoice currentPrinter();
void setCurrentPrinter(const PrinterChoice &choice);
// Back to the system default with one copy (a fresh run; tests use it).
void resetCurrentPrinter();

// The queue a print goes to now: the chosen one, else the system default;
// empty when neither exists.
QString currentPrinterQueue();

} // namespace quillane
