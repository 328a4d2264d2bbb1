#pragma once

#include <QString>

namespace quillane {

// The optional login password, kept in the per-user settings store as an
// Argon2id hash string — never in clear. The empty text means "no password".
// Every call reads the store afresh; nothing is cached.
class PasswordStore {
public:
    // Exact comparison: case and blanks count. A value edited into the store
    // by hand (not a hash) is compared as plain text and hashed once it has
    // been typed correctly.
    bool matches(const QString &typed) const;
    // Stores a new password (empty turns the password off). Returns an error
    // text, or an empty text on success.
    QString store(const QString &password) const;

    // The raw stored value, for tests and diagnostics: a hash or empty.
    static QString storedValue();
};

} // namespace quillane
