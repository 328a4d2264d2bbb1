/*
 * Gives text-less controls in a window the names a screen reader speaks, looking each one up by
 * its object name in a table.
 */
#include "common/SpokenNames.h"

#include <QWidget>

namespace quillane {

void applySpokenNames(QWidget *window, const SpokenName *names, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // findChildren searches every descendant, so all widgets with this name get the spoken
        // name; a name matching none changes nothing.
        const auto controls = window->findChildren<QWidget *>(QString::fromLatin1(names[i].objectName));
        for (QWidget *control : controls)
            control->setAccessibleName(QString::fromLatin1(names[i].spoken));
    }
}

} // namespace quillane
