#pragma once

#include <QString>

namespace quillane {
class frmCheck2;
}

namespace quillane::test {

// Types a few entries into the register page, key by key into the focused
// field: a starting balance, rows of the irregular and the regular part,
// row 31 and a header.
void typeSampleEntries(frmCheck2 &page);

// The page file every restart test starts from.
QString samplePageFile();
void writeSamplePageFile();

} // namespace quillane::test
