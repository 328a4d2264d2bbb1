#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>

namespace quillane {

// The per-user settings file. It holds the password hash, so every value
// goes in the same way: the file private to its owner, written and renamed
// by QSettings, then its folder synced so the new file lasts a power cut.
QSettings applicationSettings();

struct SettingSave {
    QString fileName; // the settings file
    QString reason; // empty when the value is safely on disk, else why not
};

SettingSave storeSetting(const QString &key, const QVariant &value);
// The same for several values at once, written by `write`.
SettingSave storeSettings(const std::function<void(QSettings &settings)> &write);

} // namespace quillane
