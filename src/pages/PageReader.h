#pragma once

#include "pages/DateReading.h"
#include "pages/PageTransactions.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <optional>

namespace quillane {

struct PageReading {
    PageTransactions page;
    QVector<PageProblem> problems;
    // No row of the page has a whole date: the page before it in time is
    // needed to date its rows (Options::referenceDate). Still set when the
    // page was read with one.
    bool wantsReference = false;
};

// What a page file holds: the texts of Text1..Text225, or why there are none.
struct PageFileTexts {
    std::optional<QStringList> texts;
    QString error; // names the file and says why, ready to print
    QString reason; // the same without the file's name
};

// Turns a register page's 225 field texts into transactions and notes, with
// the problems a person should see before the page leaves the program.
class PageReader {
public:
    struct Options {
        DateOrder dateOrder = DateOrder::MonthFirst;
        QLocale locale;
        // For a page without any whole date: the last date of the page before
        // it, which gives its dates without a year their year and its rows
        // without a date their date.
        QDate referenceDate;
    };

    static PageReading read(const QStringList &texts, const QString &name, const Options &options);

    // Reads a page file; a file that is not a register page says why, in
    // words that tell a damaged page, a file too short to be one, an
    // encrypted file, a card table, a calibration file, a link to nothing
    // and a link that loops apart.
    static PageFileTexts loadTexts(const QString &filePath);
    // A page file read and turned into transactions. Error set (and nothing read) when the file is
    // not a page.
    static PageReading readFile(const QString &filePath, const QString &name, const Options &options, QString *error,
                                QString *reason = nullptr);
};

} // namespace quillane
