#pragma once

#include "cardsafe/clsCrypto.h"

#include <QString>

namespace quillane {

// One in-place run over a file: read it whole, put it through a clsCrypto in
// the engine's call order, and replace the file with the result. The
// replacement is atomic (a temporary file in the same folder, renamed over the
// old one, its permissions kept), so on every failure the file stays byte for
// byte as it was.
class FileCryptRun {
public:
    enum class Outcome {
        Replaced, // the file now holds the result
        Refused, // the engine failed and has reported why
        EmptyResult, // the result was empty; the file was left as it is
        Unreadable, // the file could not be read (reason says why)
        ReadOnly, // the file may not be replaced
        Unwritable, // the new file could not be written (reason says why)
    };
    struct Result {
        Outcome outcome = Outcome::Refused;
        QString reason;
    };

    static Result encrypt(const QString &path, const QString &password, const CryptoReporter &report);
    static Result decrypt(const QString &path, const QString &password, const CryptoReporter &report);

private:
    static Result run(
        const QString &path, const QString &password, const CryptoReporter &report, bool encrypting);
};

} // namespace quillane
