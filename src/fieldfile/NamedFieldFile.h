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

// What a load gave: a new set, or the reason there is none. A file that
// could not be read at all is told apart from one that was read and is no
// field file, so a message can say which.
class [[nodiscard]] FieldFileLoadResult {
public:
    static FieldFileLoadResult success(NamedFieldSet set) { return FieldFileLoadResult(std::move(set), {}, false); }
    static FieldFileLoadResult failure(const QString &errorText)
    {
        return FieldFileLoadResult({}, errorText, false);
    }
    static FieldFileLoadResult unreadable(const QString &errorText)
    {
        return FieldFileLoadResult({}, errorText, true);
    }
    // Larger than any file of the kind the caller reads: not read at all.
    static FieldFileLoadResult tooLarge(const QString &errorText)
    {
        FieldFileLoadResult result({}, errorText, true);
        result.m_tooLarge = true;
        return result;
    }

    bool ok() const { return m_set.has_value(); }
    bool isUnreadable() const { return m_unreadable; }
    bool isTooLarge() const { return m_tooLarge; }
    const std::optional<NamedFieldSet> &set() const { return m_set; }
    QString errorText() const { return m_errorText; }

private:
    FieldFileLoadResult(std::optional<NamedFieldSet> set, const QString &errorText, bool unreadable)
        : m_set(std::move(set))
        , m_errorText(errorText)
        , m_unreadable(unreadable)
    {
    }
    std::optional<NamedFieldSet> m_set;
    QString m_errorText;
    bool m_unreadable = false;
    bool m_tooLarge = false;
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
    // A file larger than maximumSize bytes (when not negative) is refused
    // before it is read.
    static FieldFileLoadResult load(const QString &fileName, qint64 maximumSize = -1);
    // The same reading from any open device (sequential devices included).
    static FieldFileLoadResult load(QIODevice &device);
};

// The message for a file that did not open as what the caller wanted: why it
// could not be read, or else notThisKind with %1 the file's name.
QString openFailureText(const QString &fileName, const FieldFileLoadResult &loaded, const QString &notThisKind);

} // namespace quillane
