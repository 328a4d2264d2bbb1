#pragma once

#include "cardsafe/StreamCipher.h"

namespace quillane {

// The named-field file (card table, register page) as the stream cipher may
// know it: a header of magic, version and payload length, so the content is
// at least header and payload long. Tells a cut file from a changed one.
StreamContentFormat fieldFileContent();

} // namespace quillane
