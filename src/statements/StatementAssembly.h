#pragma once

#include "statements/Statement.h"

namespace quillane {

// The last steps every reader shares: ids for bookings that have none (from
// date, amount and check number, numbered among equal bookings in file
// order), a repeated bank id made unique, and the period from the first to
// the last booking where the file gives none.
void completeStatement(Statement &statement);

} // namespace quillane
