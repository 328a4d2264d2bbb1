#pragma once

#include "common/Decimal.h"
#include "statements/Statement.h"
#include "statements/StatementMatching.h"

#include <QDate>
#include <QStringList>
#include <QVector>

namespace quillane {

// A register row a reconciliation cleared, with what it held then, so an
// edit made afterwards shows.
struct ClearedRow {
    QString pageFile; // the page's file name in its folder
    int row = 0;
    QDate date;
    Decimal amount; // deposit minus payment
    QString checkNumber;
    QString bankId; // the booking it was matched to; empty for none
};

// One finished reconciliation.
struct Reconciliation {
    QString statementFile; // the statement's file name
    QString accountId; // empty when the statement names none
    QDate periodStart;
    QDate periodEnd;
    Decimal closingBalance;
    QDate finished;
    QVector<ClearedRow> cleared;
    QStringList seenIds; // every booking id of the statement
};

// The reconciliations of one folder of pages, kept in a plain UTF-8 text
// file beside the pages ("Reconciliations.txt") that a person can read:
//
//   Quillane reconciliations 1
//
//   reconciliation
//   statement	March.ofx
//   ...
//   cleared	OldPage1.cbk	3	2026-03-02	-86.42	101	FITID-1
//   seen	FITID-1
//   end
//
// Fields are separated by tabs; a tab, a line break or "%" in a text is
// written as %09, %0A, %0D or %25, so no file name can start a line of its own.
class ReconciliationRecord {
public:
    static constexpr int kVersion = 1;
    static constexpr qint64 kLargestFile = 64 * 1024 * 1024;

    static QString fileNameIn(const QString &folder);

    // What Finish records: the matched rows as cleared, every booking id seen.
    static Reconciliation fromMatch(const QString &statementFile, const Statement &statement, Decimal closingBalance,
                                    const MatchResult &result, const QVector<RegisterEntry> &entries, QDate finished);

    static QByteArray toText(const QVector<Reconciliation> &reconciliations);
    // The reconciliations the text holds, or error set, naming the file and
    // the line (a damaged file, or one written by a newer version).
    static QVector<Reconciliation> fromText(const QByteArray &text, const QString &fileName, QString *error);

    // The folder's reconciliations; none, without an error, when the folder
    // has no file yet.
    static QVector<Reconciliation> load(const QString &folder, QString *error);
    // Adds one and writes the file durably. An empty text, or why not.
    static QString append(const QString &folder, const Reconciliation &reconciliation);
    // The program renamed a page (Save this page when Full): its marks follow.
    static QString renamePage(const QString &folder, const QString &oldName, const QString &newName);
};

} // namespace quillane
