// libFuzzer target for reading a register page: the amount rule, the date
// rule and the page reader must take any texts without a crash, and what
// they read must hold together (amounts and dates read back the same, rows
// in order, every balance the sum of the rows unless the page shows one).
#include "FuzzPageInput.h"

#include "common/AmountReading.h"
#include "pages/DateReading.h"

#include <cstdlib>

using namespace quillane;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkAmount(const QString &text)
{
    const AmountReading reading = readAmount(text);
    check(reading.isUnreadable() != reading.reason.isEmpty());
    if (!reading.isReadable()) {
        check(reading.value.isZero());
        return;
    }
    // What was read, written plainly, reads as the same amount.
    const AmountReading again = readAmount(reading.value.toString());
    check(again.isReadable() && again.value == reading.value);
}

void checkDate(const QString &text, const PageReader::Options &options)
{
    const DateReading reading = readDate(text, options.dateOrder, options.locale);
    check(reading.isReadable() == reading.date.isValid());
    // A month and day alone wait for the page to give them a year.
    if (reading.kind == DateReading::Kind::NoYear)
        check(reading.month >= 1 && reading.month <= 12 && reading.day >= 1 && reading.day <= 31);
    else
        check(reading.isReadable() || reading.isBlank() || !reading.reason.isEmpty());
    if (reading.isReadable() && reading.date.year() >= 1000 && reading.date.year() <= 9999) {
        const DateReading again = readDate(reading.date.toString(Qt::ISODate), options.dateOrder, options.locale);
        check(again.isReadable() && again.date == reading.date);
    }
}

bool isOneLine(const QString &text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::PageInput input = fuzz::pageInput(data, size, 0);
    for (const QString &piece : input.pieces) {
        checkAmount(piece);
        checkDate(piece, input.options);
    }

    const PageReading reading = PageReader::read(input.texts, QStringLiteral("Fuzz.cbk"), input.options);
    const PageTransactions &page = reading.page;
    check(page.transactions.size() + page.notes.size() <= RegisterGrid::kRowCount);
    QVector<bool> taken(RegisterGrid::kRowCount + 1, false);
    int lastRow = 0;
    Decimal balance = page.startingBalance;
    for (const RegisterTransaction &transaction : page.transactions) {
        check(transaction.row > lastRow && transaction.row <= RegisterGrid::kRowCount);
        lastRow = transaction.row;
        taken[transaction.row] = true;
        check(transaction.date.isValid());
        check(transaction.payment || transaction.deposit);
        check(isOneLine(transaction.description) && isOneLine(transaction.checkNumber));
        if (!transaction.balanceShown) {
            const std::optional<Decimal> sum = balance.plus(transaction.change());
            check(sum && *sum == transaction.balance);
        }
        balance = transaction.balance;
    }
    check(page.lastBalance == balance);
    lastRow = 0;
    for (const RegisterNote &note : page.notes) {
        check(note.row > lastRow && note.row <= RegisterGrid::kRowCount && !taken[note.row]);
        lastRow = note.row;
        check(isOneLine(note.description) && isOneLine(note.checkNumber));
    }
    for (const PageProblem &problem : reading.problems) {
        check(problem.row >= 0 && problem.row <= RegisterGrid::kRowCount);
        check(!problem.message.isEmpty());
    }
    return 0;
}
