#pragma once

#include "fieldfile/NamedFieldSet.h"

#include <QString>

#include <optional>

class QIODevice;

namespace quillane {

// What a save did: success, or the reason it failed, ready for a message.
class [[nodiscard]] FieldFileSaveResult {
public:
    static FieldFileSaveResult success() { return FieldFileSaveResult(QString()); }
    static FieldFileSaveResult failure(const QString &errorText) { return FieldFileSaveResult(errorText); }

    bool ok() const { return m_errorText.isNull(); }
    QString errorText() const { return m_errorText; }

private:
    explicit FieldFileSaveResult(const QString &errorText)
        : m_errorText(errorText)
    {
    }
    QString m_errorText;
};

// What a load gave: a new set, or the reason there is none.
class [[nodiscard]] FieldFileLoadResult {
public:
    static FieldFileLoadResult success(NamedFieldSet set) { return FieldFileLoadResult(std::move(set), {}); }
    static FieldFileLoadResult failure(const QString &errorText)
    {
        return FieldFileLoadResult({}, errorText);
    }

    bool ok() const { return m_set.has_value(); }
    const std::optional<NamedFieldSet> &set() const { return m_set; }
    QString errorText() const { return m_errorText; }

private:
    FieldFileLoadResult(std::optional<NamedFieldSet> set, const QString &errorText)
        : m_set(std::move(set))
        , m_errorText(errorText)
    {
    }
    std::optional<NamedFieldSet> m_set;
    QString m_errorText;
};

// Named-field sets on disk. A save replaces the file atomically, so a failed
// save leaves the old file whole; a load never creates or changes a file.
class NamedFieldFile {
public:
    enum class Access {
        Default, // the user's usual permissions (or those of the file replaced)
        OwnerOnly, // readable and writable by the owner alone, for private data
    };

    static FieldFileSaveResult save(
        const NamedFieldSet &set, const QString &fileName, Access access = Access::Default);
    static FieldFileLoadResult load(const QString &fileName);
    // The same reading from any open device (sequential devices included).
    static FieldFileLoadResult load(QIODevice &device);
};

} // namespace quillane
