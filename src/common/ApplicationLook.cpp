/*
 * Applies the classic look in one fixed sequence: style, font substitutions, default font, then
 * menu-shortcut priority and focus-only selections.
 */
#include "common/ApplicationLook.h"

#include "common/Fonts.h"
#include "common/MenuShortcutKeys.h"
#include "common/SelectionVisibility.h"

#include <QApplication>
#include <QStyleFactory>

namespace quillane {

void applyApplicationLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    installFontSubstitutions();
    QApplication::setFont(classicFont("MS Sans Serif", 8));
    giveMenuShortcutsPriority();
    hideSelectionsWithoutFocus();
}

} // namespace quillane
