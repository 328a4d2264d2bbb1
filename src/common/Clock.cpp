/*
 * today() returns the pinned date while it is valid, otherwise the system date; it starts
 * unpinned.
 */
#include "common/Clock.h"

namespace quillane {
namespace {
QDate pinnedToday;
}

QDate today()
{
    return pinnedToday.isValid() ? pinnedToday : QDate::currentDate();
}

void setTodayForTesting(const QDate &date)
{
    pinnedToday = date;
}

} // namespace quillane
