/*
 * Keeps CSV layouts in QSettings under one group, with one subgroup per layout. Each subgroup's
 * key is the hex of the layout's UTF-8 name, and the real name is stored inside it. One table of
 * setting keys and member pointers drives both save and layout, so the two always cover the same
 * eight columns. names lists the stored names, all reads each one back, and remove drops a
 * subgroup.
 */
#include "statements/CsvLayoutStore.h"

namespace quillane {
namespace {

const QString kGroup = QStringLiteral("StatementLayouts");

// Names may hold any character; settings keys may not hold "/" or "\".
QString keyOf(const QString &name)
{
    // Hex keeps keys to 0-9 and a-f: "A/B" becomes "412f42".
    return QString::fromLatin1(name.toUtf8().toHex());
}

struct ColumnKey {
    const char *key;
    // A pointer to member lets one loop read or write every column field.
    int CsvLayout::*column;
};

const ColumnKey kColumns[] = {
    {"date", &CsvLayout::dateColumn},         {"description", &CsvLayout::descriptionColumn},
    {"memo", &CsvLayout::memoColumn},         {"amount", &CsvLayout::amountColumn},
    {"debit", &CsvLayout::debitColumn},       {"credit", &CsvLayout::creditColumn},
    {"checkNumber", &CsvLayout::checkNumberColumn}, {"balance", &CsvLayout::balanceColumn}};

} // namespace

QStringList CsvLayoutStore::names() const
{
    QStringList names;
    m_settings.beginGroup(kGroup);
    for (const QString &key : m_settings.childGroups())
        names << m_settings.value(key + QStringLiteral("/name")).toString();
    m_settings.endGroup();
    names.removeAll(QString());
    // Sorted without regard to case, so all() returns layouts in this order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::optional<CsvLayout> CsvLayoutStore::layout(const QString &name) const
{
    m_settings.beginGroup(kGroup + QLatin1Char('/') + keyOf(name));
    std::optional<CsvLayout> found;
    // The stored name must match exactly and be non-empty; otherwise nullopt, even though the
    // subgroup may exist.
    if (m_settings.value(QStringLiteral("name")).toString() == name && !name.isEmpty()) {
        CsvLayout layout;
        layout.name = name;
        const QString delimiter = m_settings.value(QStringLiteral("delimiter"), QStringLiteral(",")).toString();
        // Any stored value other than "tab" or ";" reads as a comma.
        layout.delimiter = delimiter == QLatin1String("tab") ? '\t' : delimiter == QLatin1String(";") ? ';' : ',';
        layout.skipLines = m_settings.value(QStringLiteral("skipLines"), 0).toInt();
        layout.hasHeader = m_settings.value(QStringLiteral("hasHeader"), true).toBool();
        for (const ColumnKey &column : kColumns)
            layout.*column.column = m_settings.value(QLatin1String(column.key), -1).toInt();
        layout.dateOrder = m_settings.value(QStringLiteral("dayFirst"), false).toBool() ? DateOrder::DayFirst
                                                                                       : DateOrder::MonthFirst;
        layout.decimalComma = m_settings.value(QStringLiteral("decimalComma"), false).toBool();
        layout.fileShape = m_settings.value(QStringLiteral("fileShape")).toString();
        found = layout;
    }
    m_settings.endGroup();
    return found;
}

void CsvLayoutStore::save(const CsvLayout &layout)
{
    m_settings.beginGroup(kGroup + QLatin1Char('/') + keyOf(layout.name));
    // Clears the subgroup first, so keys from an earlier layout of the same name, such as its
    // fileShape, do not survive.
    m_settings.remove(QString());
    m_settings.setValue(QStringLiteral("name"), layout.name);
    m_settings.setValue(QStringLiteral("delimiter"),
                        layout.delimiter == '\t' ? QStringLiteral("tab") : QString(QLatin1Char(layout.delimiter)));
    m_settings.setValue(QStringLiteral("skipLines"), layout.skipLines);
    m_settings.setValue(QStringLiteral("hasHeader"), layout.hasHeader);
    for (const ColumnKey &column : kColumns)
        m_settings.setValue(QLatin1String(column.key), layout.*column.column);
    m_settings.setValue(QStringLiteral("dayFirst"), layout.dateOrder == DateOrder::DayFirst);
    m_settings.setValue(QStringLiteral("decimalComma"), layout.decimalComma);
    // An empty shape is not written; after the clear above, the layout reads back with no shape
    // and is never chosen by layoutForFileShape.
    if (!layout.fileShape.isEmpty())
        m_settings.setValue(QStringLiteral("fileShape"), layout.fileShape);
    m_settings.endGroup();
}

QVector<CsvLayout> CsvLayoutStore::all() const
{
    QVector<CsvLayout> layouts;
    for (const QString &name : names())
        if (std::optional<CsvLayout> found = layout(name))
            layouts.append(*found);
    return layouts;
}

void CsvLayoutStore::remove(const QString &name)
{
    m_settings.remove(kGroup + QLatin1Char('/') + keyOf(name));
}

} // namespace quillane
