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
        // The date used when no row of the page has one (the file's date).
        QDate undatedPageDate;
    };

    static PageReading read(const QStringList &texts, const QString &name, const Options &options);

    // Reads a page file; a file that is not a register page says why, in
    // words that tell a damaged page, a file too short to be one, an
    // encrypted file, a card table, a calibration file, a link to nothing
    // and a link that loops apart.
    static PageFileTexts loadTexts(const QString &filePath);
    // A page file read and turned into transactions; a page without any date
    // takes the file's date. Error set (and nothing read) when the file is
    // not a page.
    static PageReading readFile(const QString &filePath, const QString &name, const Options &options, QString *error,
                                QString *reason = nullptr);
};

} // namespace quillane
