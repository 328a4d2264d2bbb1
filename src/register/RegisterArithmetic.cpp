/*
 * Gives the register rules one shared write that leaves a field alone when it already holds the
 * text.
 */
#include "register/RegisterArithmetic.h"

#include "register/RegisterTexts.h"

namespace quillane {

void RegisterArithmetic::update(RegisterTexts &page, int field, const QString &text)
{
    if (page.text(field) != text)
        page.setText(field, text);
}

} // namespace quillane
