#pragma once

#include "pages/DateReading.h"

namespace quillane {

// The date order a person chose to read pages in, shared by the export
// dialog and the History window; the locale's own order until one is chosen.
DateOrder storedDateOrder();
// Remembers the choice and makes it last (the settings file and its folder
// synced). An empty text, or why it could not be kept.
QString storeDateOrder(DateOrder order);

} // namespace quillane
