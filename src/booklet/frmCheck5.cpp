/*
 * Builds the booklet page in its unshaded variant.
 */
#include "booklet/frmCheck5.h"

namespace quillane {

frmCheck5::frmCheck5(QWidget *parent)
    : BookletPage(BookletVariant::Unshaded, parent)
{
    setObjectName(QStringLiteral("frmCheck5"));
}

} // namespace quillane
