#pragma once

#include "export/ClearedMarking.h"

namespace quillane {

// The marks an export writes: each page's rows cleared by the finished
// reconciliations of the folder it is in. Each folder's record is read once;
// a damaged one is a problem, and its folder's rows stay unmarked.
ClearedMarking readClearedMarking(const QStringList &pageFiles);

} // namespace quillane
