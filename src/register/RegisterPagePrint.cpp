#include "register/frmCheck2.h"

namespace quillane {

void frmCheck2::printPage() { }

} // namespace quillane
