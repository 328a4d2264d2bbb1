/*
 * Drives libofx over one file and turns its statement and transaction callbacks into records in
 * the pipe format, handed to a sink passed as the callbacks' context. Text fields are taken from
 * libofx's fixed char arrays, amounts become whole cents and dates become epoch seconds. A value
 * libofx marks invalid becomes an empty field, so each record keeps its fixed field count. An end
 * record carrying libofx_proc_file's result comes after all the others.
 */
#include "statements/OfxLibraryRun.h"

#include "statements/OfxRecords.h"
#include "statements/StatementText.h"

#include <libofx/libofx.h>

#include <cmath>
#include <string>

namespace quillane {
namespace {

using Emit = std::function<void(const std::string &record)>;

void silenceLibofx()
{
    // Zeroes every console message switch libofx has; these are process globals, hence the mutex.
    for (int *flag : {&ofx_PARSER_msg, &ofx_DEBUG_msg, &ofx_DEBUG1_msg, &ofx_DEBUG2_msg, &ofx_DEBUG3_msg,
                      &ofx_DEBUG4_msg, &ofx_DEBUG5_msg, &ofx_STATUS_msg, &ofx_INFO_msg, &ofx_WARNING_msg,
                      &ofx_ERROR_msg, &ofx_show_position})
        *flag = 0;
}

template<std::size_t N>
void textField(OfxRecordWriter &writer, const char (&field)[N], int valid)
{
    if (!valid) {
        // An invalid value still writes an empty field, so later fields keep their positions.
        writer.field(std::string());
        return;
    }
    const QByteArray text = boundedField(field, N);
    writer.field(text.constData(), std::size_t(text.size()));
}

// libofx hands amounts over as double (-1234.56 arrives as -1234.5599999…):
// whole cents are the exact amount the file wrote.
std::string cents(double amount, int valid)
{
    // Example: -1234.5599999 × 100 is -123455.99999, which llround makes -123456. Magnitudes of
    // 1e15 or more, and NaN or infinity, give an empty field instead of rounding out of range.
    if (!valid || !std::isfinite(amount) || std::fabs(amount) >= 1e15)
        return {};
    return std::to_string(std::llround(amount * 100.0));
}

std::string seconds(time_t time, int valid)
{
    return valid ? std::to_string(static_cast<long long>(time)) : std::string();
}

int onStatement(const OfxStatementData data, void *context)
{
    OfxRecordWriter writer(ofxrecord::kStatement);
    textField(writer, data.account_id, data.account_id_valid);
    writer.field(cents(data.ledger_balance, data.ledger_balance_valid));
    writer.field(seconds(data.date_start, data.date_start_valid));
    writer.field(seconds(data.date_end, data.date_end_valid));
    (*static_cast<const Emit *>(context))(writer.bytes());
    return 0;
}

int onTransaction(const OfxTransactionData data, void *context)
{
    OfxRecordWriter writer(ofxrecord::kTransaction);
    textField(writer, data.account_id, data.account_id_valid);
    // The day the bank booked it; the day it was made where the file gives no other.
    writer.field(data.date_posted_valid ? seconds(data.date_posted, 1) : seconds(data.date_initiated, data.date_initiated_valid));
    writer.field(cents(data.amount, data.amount_valid));
    textField(writer, data.fi_id, data.fi_id_valid);
    textField(writer, data.check_number, data.check_number_valid);
    textField(writer, data.name, data.name_valid);
    textField(writer, data.memo, data.memo_valid);
    (*static_cast<const Emit *>(context))(writer.bytes());
    return 0;
}

} // namespace

std::timed_mutex &libofxMutex()
{
    // A function-local static: one mutex per process, made on first use.
    static std::timed_mutex mutex;
    return mutex;
}

void runLibofx(const char *path, const Emit &sink)
{
    silenceLibofx();
    LibofxContextPtr context = libofx_get_new_context();
    // libofx takes a plain void pointer; the callbacks only use it as a const Emit.
    ofx_set_statement_cb(context, onStatement, const_cast<Emit *>(&sink));
    ofx_set_transaction_cb(context, onTransaction, const_cast<Emit *>(&sink));
    const int result = libofx_proc_file(context, path, AUTODETECT);
    // The context is freed before the end record goes out, so the end record is the last thing the
    // sink sees.
    libofx_free_context(context);
    OfxRecordWriter end(ofxrecord::kEnd);
    // statementFromOfxRecords treats 0 as success, a negative code as an unreadable file and a
    // positive one as damage.
    end.field(std::to_string(result));
    sink(end.bytes());
}

} // namespace quillane
