#pragma once

#include <QDate>

namespace quillane {

// "Today" for the whole application; tests pin it to a fixed date.
QDate today();
void setTodayForTesting(const QDate &date); // an invalid date releases the pin

} // namespace quillane
