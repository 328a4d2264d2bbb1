/*
 * Turns a register page file into its transactions, notes and problems. loadTexts checks the path
 * and loads the named fields, giving a reason for each failure, and readFile hands the texts to
 * read. read first dates every row through RowDates. It then walks the rows in order, carrying a
 * running balance from the starting balance. Rows without an amount, and rows whose amounts or
 * date cannot be used, become notes. The rest become transactions. Each problem is tagged with the
 * page name and its row (0 for the page itself).
 */
#include "pages/PageReader.h"

#include "common/AmountReading.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterFieldLimits.h"
#include "fieldfile/RegisterGrid.h"
#include "pages/TextExcerpt.h"
#include "fieldfile/SavedFileKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace quillane {
namespace {

using Column = RegisterGrid::Column;

class RowReader {
public:
    RowReader(const QStringList &texts, const QString &name, const PageReader::Options &options,
              QVector<PageProblem> &problems)
        : m_texts(texts)
        , m_name(name)
        , m_options(options)
        , m_problems(problems)
    {
    }

    // RegisterGrid::field numbers fields from 1, while texts is indexed from 0.
    QString cell(int row, Column column) const { return m_texts.at(RegisterGrid::field(row, column) - 1); }

    // RowReader holds references only: texts, name, options and the problem list must outlive it.
    void report(int row, const QString &message) { m_problems.append({m_name, row, message}); }

    // An amount cell: nullopt when blank; false in ok when unreadable.
    std::optional<Decimal> amount(int row, Column column, const QString &what, bool &ok)
    {
        // ok is only ever set to false, so one flag started true by the caller covers several
        // cells.
        const AmountReading reading = readAmount(cell(row, column));
        if (reading.isUnreadable()) {
            report(row, QStringLiteral("the %1 \"%2\" is not an amount: %3")
                            .arg(what, textExcerpt(cell(row, column).trimmed()), reading.reason));
            ok = false;
        }
        // Blank and unreadable both give nullopt; the caller tells them apart by ok.
        if (!reading.isReadable())
            return std::nullopt;
        return reading.value;
    }

    DateReading date(int row)
    {
        const QString text = cell(row, Column::Date);
        const DateReading reading = readDate(text, m_options.dateOrder, m_options.locale);
        if (!reading.reason.isEmpty()) {
            QString reason = reading.reason;
            // Any reading with a reason is reported: an other-order note or an unreadable date.
            // The whole text in it is swapped for its excerpt.
            report(row, reason.replace(text, textExcerpt(text)));
        }
        return reading;
    }

private:
    const QStringList &m_texts;
    const QString &m_name;
    const PageReader::Options &m_options;
    QVector<PageProblem> &m_problems;
};

bool hasText(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// One line, whatever line breaks a saved field holds, without the blanks at
// either end. A tab or another control character stays, for the writers to
// show: trimmed away, "\t=1+1" would become a formula.
QString oneLine(const QString &text)
{
    // "\r\n" goes first, so that a CRLF break becomes one blank, not two.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const auto blank = [](QChar c) { return c.isSpace() && c.category() != QChar::Other_Control; };
    const auto first = std::find_if_not(line.cbegin(), line.cend(), blank);
    // Searching back only as far as first makes an all-blank line give an empty string.
    const auto end = std::find_if_not(line.crbegin(), QString::const_reverse_iterator(first), blank).base();
    return QString(first, end - first);
}

// The dates of a page's rows, indexed by row (0 unused): whole dates as
// written, a month and day alone placed in the year nearest the dated row
// above it (below it, above the page's first whole date; the page before's
// last date on a page without any).
class RowDates {
public:
    RowDates(RowReader &rows, const PageReader::Options &options)
        : m_readings(RegisterGrid::kRowCount + 1)
        , m_dates(RegisterGrid::kRowCount + 1)
    {
        // Row number of the first whole date; 0 means none.
        int firstWhole = 0;
        for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
            m_readings[row] = rows.date(row);
            if (m_readings.at(row).isReadable()) {
                m_dates[row] = m_readings.at(row).date;
                if (firstWhole == 0)
                    firstWhole = row;
            }
        }
        m_hasWholeDate = firstWhole != 0;
        // With no whole date, every row takes its year from the page before's date, carried down
        // from row 1.
        if (firstWhole == 0) {
            placeDown(rows, 1, options.referenceDate);
            return;
        }
        // Rows above the first whole date are placed upward. Example: row 3 is 2026-01-05 and row
        // 2 is "12/30" month first, so row 2 becomes 2025-12-30, and row 1 then uses that date.
        QDate below = m_dates.at(firstWhole);
        for (int row = firstWhole - 1; row >= 1; --row)
            below = place(rows, row, below);
        // Rows below are placed downward, each from the nearest dated row above.
        placeDown(rows, firstWhole + 1, m_dates.at(firstWhole));
    }

    const DateReading &reading(int row) const { return m_readings.at(row); }
    bool hasWholeDate() const { return m_hasWholeDate; }
    QDate date(int row) const { return m_dates.at(row); }
    QDate first() const
    {
        for (const QDate &date : m_dates)
            if (date.isValid())
                return date;
        return {};
    }

private:
    void placeDown(RowReader &rows, int fromRow, QDate above)
    {
        for (int row = fromRow; row <= RegisterGrid::kRowCount; ++row)
            above = place(rows, row, above);
    }

    // Gives a date without a year its year; returns the reference for the next row.
    QDate place(RowReader &rows, int row, QDate reference)
    {
        const DateReading &reading = m_readings.at(row);
        if (reading.hasNoYear()) {
            const QString text = rows.cell(row, Column::Date).trimmed();
            if (!reference.isValid())
                rows.report(row, QStringLiteral("the date \"%1\" has no year, and no row of the page nor the page "
                                                "before it has a date to take one from")
                                     .arg(text));
            else if (const std::optional<QDate> near = dateNear(reading.month, reading.day, reference))
                m_dates[row] = *near;
            else
                rows.report(row, QStringLiteral("the date \"%1\" has no year, and that day is not within six months "
                                                "of %2")
                                     .arg(text, reference.toString(Qt::ISODate)));
        }
        // A row left undated passes the same reference on, so the next row uses it too.
        return m_dates.at(row).isValid() ? m_dates.at(row) : reference;
    }

    QVector<DateReading> m_readings;
    QVector<QDate> m_dates;
    bool m_hasWholeDate = false;
};

} // namespace

PageReading PageReader::read(const QStringList &texts, const QString &name, const Options &options)
{
    PageReading result;
    PageTransactions &page = result.page;
    page.name = name;
    RowReader rows(texts, name, options, result.problems);

    // The starting balance field is numbered from 1, like the grid's.
    const AmountReading start = readAmount(texts.at(RegisterGrid::kStartingBalanceField - 1));
    if (start.isUnreadable())
        rows.report(0, QStringLiteral("the starting balance \"%1\" is not an amount: %2; 0 is used")
                           .arg(textExcerpt(texts.at(RegisterGrid::kStartingBalanceField - 1).trimmed()),
                                start.reason));
    page.startingBalance = start.value;

    const RowDates dates(rows, options);
    const QDate pageDate = dates.first();
    // A page with no whole date asks for a reference. A later read with the page before's date can
    // then place its rows.
    result.wantsReference = !dates.hasWholeDate();
    QDate dateAbove;
    Decimal running = page.startingBalance;
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        const QString checkNumber = oneLine(rows.cell(row, Column::CheckNo));
        const QString description = oneLine(rows.cell(row, Column::Description));
        // A row is a transaction only when its payment or its deposit holds text; a date, check
        // number or description alone makes a note.
        const bool hasAmount = hasText(rows.cell(row, Column::Payment)) || hasText(rows.cell(row, Column::Deposit));
        const DateReading &dateReading = dates.reading(row);
        QDate date = dates.date(row);

        if (!hasAmount) {
            if (hasText(checkNumber) || hasText(description) || hasText(rows.cell(row, Column::Date))) {
                page.notes.append({row, date, checkNumber, description});
                rows.report(row, QStringLiteral("a note without an amount: \"%1\"").arg(textExcerpt(description)));
            }
            // A note's date still counts as the date above for the next row.
            if (date.isValid())
                dateAbove = date;
            continue;
        }

        // An undated row takes, in turn, the row above's date, the page's first date, or the page
        // before's date. Only a blank date is reported here: unreadable or yearless dates were
        // reported when read.
        if (!date.isValid()) {
            const bool blank = dateReading.isBlank();
            if (dateAbove.isValid()) {
                date = dateAbove;
                if (blank)
                    rows.report(row, QStringLiteral("no date; the date of the row above (%1) is used")
                                         .arg(date.toString(Qt::ISODate)));
            } else if (pageDate.isValid()) {
                date = pageDate;
                if (blank)
                    rows.report(row, QStringLiteral("no date and none above; the page's first date (%1) is used")
                                         .arg(date.toString(Qt::ISODate)));
            } else if (options.referenceDate.isValid()) {
                date = options.referenceDate;
                if (blank)
                    rows.report(row, QStringLiteral("no date on the page; the last date of the page before it (%1) is used")
                                         .arg(date.toString(Qt::ISODate)));
            } else {
                // With nothing to date it by, the row is kept as an undated note and stays out of
                // the balance.
                page.notes.append({row, date, checkNumber, description});
                rows.report(row, QStringLiteral("no date can be worked out (none on the page nor on a page before "
                                                "it); the row is left out"));
                continue;
            }
        } else if (dateAbove.isValid() && date < dateAbove) {
            rows.report(row, QStringLiteral("the date %1 is earlier than the row above (%2)")
                                 .arg(date.toString(Qt::ISODate), dateAbove.toString(Qt::ISODate)));
        }
        dateAbove = date;

        // One flag covers both amounts, so either one unreadable leaves the row out.
        bool amountsOk = true;
        RegisterTransaction transaction;
        transaction.row = row;
        transaction.checkNumber = checkNumber;
        transaction.date = date;
        transaction.description = description;
        transaction.payment = rows.amount(row, Column::Payment, QStringLiteral("payment"), amountsOk);
        transaction.deposit = rows.amount(row, Column::Deposit, QStringLiteral("deposit"), amountsOk);
        // Blank amounts count as 0. Example: payment 25.00 with a blank deposit gives −25.00, and
        // a running 100.00 gives 75.00.
        const std::optional<Decimal> change
            = transaction.deposit.value_or(Decimal()).minus(transaction.payment.value_or(Decimal()));
        const std::optional<Decimal> computed = change ? running.plus(*change) : std::nullopt;
        // Checked only when both amounts read, since an unreadable amount was already reported.
        if (amountsOk && !computed) {
            rows.report(row, QStringLiteral("the amounts are too large to add up exactly"));
            amountsOk = false;
        }
        if (!amountsOk) {
            page.notes.append({row, date, checkNumber, description});
            rows.report(row, QStringLiteral("the row is left out of the balance"));
            continue;
        }

        bool balanceOk = true;
        // The balance has its own flag: an unreadable balance does not drop the row. The computed
        // balance is used, and the "no balance shown" note is skipped because the unreadable
        // balance was reported already.
        const std::optional<Decimal> shown
            = rows.amount(row, Column::Balance, QStringLiteral("balance"), balanceOk);
        transaction.balanceShown = shown.has_value();
        // A shown balance is used even when it differs from the rows' sum, so the next row adds to
        // the page's own figure.
        transaction.balance = shown.value_or(*computed);
        if (shown && *shown != *computed)
            rows.report(row, QStringLiteral("the page shows the balance %1, but the rows add up to %2")
                                 .arg(shown->toString(2), computed->toString(2)));
        else if (!shown && balanceOk)
            rows.report(row, QStringLiteral("no balance shown; %1 is used").arg(computed->toString(2)));
        running = transaction.balance;
        page.transactions.append(transaction);
    }
    // With no transactions, the last balance is the starting balance.
    page.lastBalance = running;
    return result;
}

PageFileTexts PageReader::loadTexts(const QString &filePath)
{
    const auto notRead = [&filePath](const QString &reason) {
        return PageFileTexts {std::nullopt, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(filePath), reason),
                              reason};
    };
    const QFileInfo info(filePath);
    // QFileInfo::exists follows a link, so it is false for a dangling link. stat's ELOOP tells a
    // loop apart from a missing target.
    if (info.isSymLink() && !info.exists()) {
        const QByteArray name = QFile::encodeName(filePath);
        struct stat target {};
        if (::stat(name.constData(), &target) != 0 && errno == ELOOP)
            return notRead(QStringLiteral("is a link that leads round in a loop"));
        return notRead(QStringLiteral("is a link to nothing: %1 does not exist")
                           .arg(QDir::toNativeSeparators(info.symLinkTarget())));
    }
    if (!info.exists())
        return notRead(QStringLiteral("no such file"));
    if (info.isDir())
        return notRead(QStringLiteral("is a folder, not a page file"));
    if (!info.isFile())
        return notRead(QStringLiteral("is not a regular file (a pipe or a device?)"));
    if (!info.isReadable())
        return notRead(QStringLiteral("cannot be read (permission denied)"));
    // The size limit keeps a large file from being loaded whole as a page.
    const FieldFileLoadResult loaded = NamedFieldFile::load(filePath, RegisterFieldLimits::largestPageFileSize());
    if (loaded.isTooLarge())
        return notRead(QStringLiteral("is too large to be a register page: %1").arg(loaded.errorText()));
    if (loaded.isUnreadable())
        return notRead(QStringLiteral("cannot be read: %1").arg(loaded.errorText()));
    // A file that did not load as named fields is examined by its bytes, to name what it is
    // instead. Any other kind counts as a damaged page.
    if (!loaded.ok()) {
        switch (savedFileKindOf(filePath)) {
        case SavedFileKind::Encrypted:
            return notRead(QStringLiteral("is a file encrypted by the card safe, not a register page"));
        case SavedFileKind::TooShort:
            return notRead(QStringLiteral("is too short to be a page file (%1 bytes)").arg(info.size()));
        case SavedFileKind::Other:
            return notRead(QStringLiteral("is not a register page (%1)").arg(loaded.errorText()));
        default:
            return notRead(QStringLiteral("is a damaged page file (%1)").arg(loaded.errorText()));
        }
    }
    std::optional<QStringList> texts = loaded.set()->readEach(RegisterGrid::keyNames());
    if (texts) {
        // firstOverlongField numbers fields from 1, so its text is at index field − 1.
        if (const std::optional<int> field = RegisterFieldLimits::firstOverlongField(*texts))
            return notRead(QStringLiteral("is not a register page of this program: %1")
                               .arg(RegisterFieldLimits::overlongText(*field, texts->at(*field - 1).size())));
        return {std::move(texts), {}, {}};
    }
    // The fields loaded but lack the page's keys: name the saved kind when it is one this program
    // knows.
    switch (const SavedFileKind kind = savedFileKindOf(*loaded.set())) {
    case SavedFileKind::CardTable:
    case SavedFileKind::Calibration:
        return notRead(QStringLiteral("is %1, not a register page").arg(savedFileKindName(kind)));
    default:
        return notRead(QStringLiteral("is not a register page: it lacks the page's %1 fields")
                           .arg(RegisterGrid::kFieldCount));
    }
}

PageReading PageReader::readFile(const QString &filePath, const QString &name, const Options &options, QString *error,
                                 QString *reason)
{
    const PageFileTexts file = loadTexts(filePath);
    // error must not be null. It gets the message with the path, and reason gets the bare reason.
    // The reading returned is empty.
    if (!file.texts) {
        *error = file.error;
        if (reason)
            *reason = file.reason;
        return {};
    }
    PageReading reading = read(*file.texts, name, options);
    // read knows only the name, so the path is set here.
    reading.page.filePath = filePath;
    return reading;
}

} // namespace quillane
