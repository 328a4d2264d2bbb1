#include "pages/PageReader.h"

#include "common/AmountReading.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterGrid.h"
#include "fieldfile/SavedFileKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    QString cell(int row, Column column) const { return m_texts.at(RegisterGrid::field(row, column) - 1); }

    void report(int row, const QString &message) { m_problems.append({m_name, row, message}); }

    // An amount cell: nullopt when blank; false in ok when unreadable.
    std::optional<Decimal> amount(int row, Column column, const QString &what, bool &ok)
    {
        const AmountReading reading = readAmount(cell(row, column));
        if (reading.isUnreadable()) {
            report(row, QStringLiteral("the %1 \"%2\" is not an amount: %3").arg(what, cell(row, column).trimmed(), reading.reason));
            ok = false;
        }
        if (!reading.isReadable())
            return std::nullopt;
        return reading.value;
    }

    DateReading date(int row)
    {
        const DateReading reading = readDate(cell(row, Column::Date), m_options.dateOrder, m_options.locale);
        if (!reading.isBlank() && !reading.isReadable())
            report(row, reading.reason);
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

// One line, whatever line breaks a saved field holds.
QString oneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.trimmed();
}

// The first readable date on the page, for rows above it that have none.
QDate firstDateOnPage(const QStringList &texts, const PageReader::Options &options)
{
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        const DateReading reading
            = readDate(texts.at(RegisterGrid::field(row, Column::Date) - 1), options.dateOrder, options.locale);
        if (reading.isReadable())
            return reading.date;
    }
    return {};
}

} // namespace

PageReading PageReader::read(const QStringList &texts, const QString &name, const Options &options)
{
    PageReading result;
    PageTransactions &page = result.page;
    page.name = name;
    RowReader rows(texts, name, options, result.problems);

    const AmountReading start = readAmount(texts.at(RegisterGrid::kStartingBalanceField - 1));
    if (start.isUnreadable())
        rows.report(0, QStringLiteral("the starting balance \"%1\" is not an amount: %2; 0 is used")
                           .arg(texts.at(RegisterGrid::kStartingBalanceField - 1).trimmed(), start.reason));
    page.startingBalance = start.value;

    const QDate pageDate = firstDateOnPage(texts, options);
    QDate dateAbove;
    Decimal running = page.startingBalance;
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        const QString checkNumber = oneLine(rows.cell(row, Column::CheckNo));
        const QString description = oneLine(rows.cell(row, Column::Description));
        const bool hasAmount = hasText(rows.cell(row, Column::Payment)) || hasText(rows.cell(row, Column::Deposit));
        const DateReading dateReading = rows.date(row);
        QDate date = dateReading.isReadable() ? dateReading.date : QDate();

        if (!hasAmount) {
            if (hasText(checkNumber) || hasText(description) || hasText(rows.cell(row, Column::Date))) {
                page.notes.append({row, date, checkNumber, description});
                rows.report(row, QStringLiteral("a note without an amount: \"%1\"").arg(description));
            }
            if (date.isValid())
                dateAbove = date;
            continue;
        }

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
            } else {
                date = options.undatedPageDate.isValid() ? options.undatedPageDate : QDate(1970, 1, 1);
                if (blank)
                    rows.report(row, QStringLiteral("no row of the page has a date; %1 is used")
                                         .arg(date.toString(Qt::ISODate)));
            }
        } else if (dateAbove.isValid() && date < dateAbove) {
            rows.report(row, QStringLiteral("the date %1 is earlier than the row above (%2)")
                                 .arg(date.toString(Qt::ISODate), dateAbove.toString(Qt::ISODate)));
        }
        dateAbove = date;

        bool amountsOk = true;
        RegisterTransaction transaction;
        transaction.row = row;
        transaction.checkNumber = checkNumber;
        transaction.date = date;
        transaction.description = description;
        transaction.payment = rows.amount(row, Column::Payment, QStringLiteral("payment"), amountsOk);
        transaction.deposit = rows.amount(row, Column::Deposit, QStringLiteral("deposit"), amountsOk);
        const std::optional<Decimal> change
            = transaction.deposit.value_or(Decimal()).minus(transaction.payment.value_or(Decimal()));
        const std::optional<Decimal> computed = change ? running.plus(*change) : std::nullopt;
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
        const std::optional<Decimal> shown
            = rows.amount(row, Column::Balance, QStringLiteral("balance"), balanceOk);
        transaction.balanceShown = shown.has_value();
        transaction.balance = shown.value_or(*computed);
        if (shown && *shown != *computed)
            rows.report(row, QStringLiteral("the page shows the balance %1, but the rows add up to %2")
                                 .arg(shown->toString(2), computed->toString(2)));
        else if (!shown && balanceOk)
            rows.report(row, QStringLiteral("no balance shown; %1 is used").arg(computed->toString(2)));
        running = transaction.balance;
        page.transactions.append(transaction);
    }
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
    const FieldFileLoadResult loaded = NamedFieldFile::load(filePath);
    if (loaded.isUnreadable())
        return notRead(QStringLiteral("cannot be read: %1").arg(loaded.errorText()));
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
    if (texts)
        return {std::move(texts), {}, {}};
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
    if (!file.texts) {
        *error = file.error;
        if (reason)
            *reason = file.reason;
        return {};
    }
    Options withFileDate = options;
    withFileDate.undatedPageDate = QFileInfo(filePath).lastModified().date();
    PageReading reading = read(*file.texts, name, withFileDate);
    reading.page.filePath = filePath;
    return reading;
}

} // namespace quillane
