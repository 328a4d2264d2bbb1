#pragma once

#include <QApplication>
#include <QPointer>

namespace quillane {

// Installs one Filter on the whole application, once; it lives and dies with
// the application.
template <typename Filter>
void installApplicationFilterOnce()
{
    static QPointer<Filter> filter;
    if (filter)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace quillane
