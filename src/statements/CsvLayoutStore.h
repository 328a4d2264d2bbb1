#pragma once

#include "statements/CsvLayout.h"

#include <QSettings>
#include <QStringList>
#include <QVector>

#include <optional>

namespace quillane {

// A bank's CSV layouts, kept by name in the program's settings so a layout
// set once reads every later file from that bank.
class CsvLayoutStore {
public:
    explicit CsvLayoutStore(QSettings &settings) : m_settings(settings) {}

    QStringList names() const;
    std::optional<CsvLayout> layout(const QString &name) const;
    // Every saved layout, by name.
    QVector<CsvLayout> all() const;
    void save(const CsvLayout &layout); // under layout.name, replacing one of that name
    void remove(const QString &name);

private:
    QSettings &m_settings;
};

} // namespace quillane
