/*
 * Stores the chosen date order in native user-scope settings under the application title, as one
 * of two fixed names. Reading back any other value, or none, gives the current locale's order.
 */
#include "export/DateOrderSetting.h"

#include "common/AppInfo.h"
#include "fieldfile/DurableSave.h"

#include <QSettings>

namespace quillane {
namespace {

constexpr char kKey[] = "Dates/order";

QSettings settings()
{
    // Each call makes a new QSettings on the same store, so reads and writes here always meet the
    // same file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kApplicationTitle));
}

QString orderName(DateOrder order)
{
    return order == DateOrder::DayFirst ? QStringLiteral("day-first") : QStringLiteral("month-first");
}

} // namespace

DateOrder storedDateOrder()
{
    const QString stored = settings().value(QString::fromLatin1(kKey)).toString();
    if (stored == orderName(DateOrder::DayFirst))
        return DateOrder::DayFirst;
    if (stored == orderName(DateOrder::MonthFirst))
        return DateOrder::MonthFirst;
    // A missing or unrecognised stored value means no choice was made yet.
    return dateOrderOf(QLocale());
}

QString storeDateOrder(DateOrder order)
{
    QSettings store = settings();
    store.setValue(QString::fromLatin1(kKey), orderName(order));
    // sync writes at once, so status() reports a failed write here rather than later.
    store.sync();
    if (store.status() != QSettings::NoError)
        return QStringLiteral("%1 could not be written").arg(store.fileName());
    // The folder sync's text is returned as is, empty when it succeeded.
    return syncFolderOf(store.fileName()); // QSettings renamed the new file into place
}

} // namespace quillane
