/*
 * Builds the booklet page in its shaded variant.
 */
#include "booklet/frmCheck.h"

namespace quillane {

frmCheck::frmCheck(QWidget *parent)
    : BookletPage(BookletVariant::Shaded, parent)
{
    setObjectName(QStringLiteral("frmCheck"));
}

} // namespace quillane
