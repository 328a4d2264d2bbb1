/*
 * Keeps the printer choice for the whole process in one function-local static. Copies are clamped
 * on the way in, and the queue lookup falls back to the system default.
 */
#include "printing/CurrentPrinter.h"

#include <QPrinterInfo>

#include <algorithm>

namespace quillane {
namespace {
PrinterChoice &state()
{
    static PrinterChoice choice;
    return choice;
}
} // namespace

PrinterChoice currentPrinter()
{
    return state();
}

void setCurrentPrinter(const PrinterChoice &choice)
{
    // Clamping here means currentPrinter() always returns 1 to 32767 copies.
    state() = { choice.name, std::clamp(choice.copies, kMinCopies, kMaxCopies) };
}

void resetCurrentPrinter()
{
    state() = {};
}

QString currentPrinterQueue()
{
    const QString chosen = state().name;
    return chosen.isEmpty() ? QPrinterInfo::defaultPrinterName() : chosen;
}

} // namespace quillane
