#pragma once

#include "statements/Statement.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace quillane {

// What libofx reports, as a flat byte stream: it crosses a pipe from the
// process that runs libofx, and is read back into a statement. Each record
// is a kind byte then its fields, each a 32-bit length and its bytes.
namespace ofxrecord {
constexpr char kStatement = 'S';   // account id, closing balance in cents, start, end
constexpr char kTransaction = 'T'; // account id, date, amount in cents, FITID, check number, name, memo
constexpr char kEnd = 'E';         // libofx's result code
} // namespace ofxrecord

class OfxRecordWriter {
public:
    explicit OfxRecordWriter(char kind) { m_bytes.push_back(kind); }
    void field(const char *data, std::size_t size);
    void field(const std::string &text) { field(text.data(), text.size()); }
    const std::string &bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The number of whole records at the start of `bytes` and their transactions.
struct OfxRecordCount {
    qsizetype wholeBytes = 0;
    qint64 transactions = 0;
};
OfxRecordCount countOfxRecords(const QByteArray &bytes, qsizetype from = 0);

// The statement in a complete stream (ending with its end record); `path`
// names the file in messages.
StatementResult statementFromOfxRecords(const QByteArray &bytes, const QString &path);

} // namespace quillane
