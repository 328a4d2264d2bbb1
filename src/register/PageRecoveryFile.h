#pragma once

#include "fieldfile/NamedFieldFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillane {

// What the recovery copy holds: the page's 225 texts, the file the page came
// from (empty for a page never opened or saved) and when it last changed.
struct RecoveryCopy {
    QStringList texts; // Text1..Text225
    QString sourceFile;
    QDateTime changedAt;
};

// The register page's recovery copy on disk: a named-field file in the
// per-user state folder, readable by its owner alone, replaced atomically.
// The 225 texts sit under the page file keys, so the copy is itself a page
// file. Nothing here ever writes anywhere but at path().
class PageRecoveryFile {
public:
    explicit PageRecoveryFile(const QString &path = defaultPath());

    // $XDG_STATE_HOME/quillane, or ~/.local/state/quillane when that is unset
    // or not an absolute path.
    static QString stateFolder();
    static QString defaultPath();

    QString path() const { return m_path; }

    // Creates the folder if needed. A failed write leaves the previous copy,
    // if any, whole.
    FieldFileSaveResult write(const RecoveryCopy &copy) const;
    // nullopt when there is no copy or it is damaged (not a named-field
    // file, a text or its time missing).
    std::optional<RecoveryCopy> read() const;
    bool exists() const;
    void remove() const;

private:
    QString m_path;
};

} // namespace quillane
