#pragma once

#include "pages/PageReader.h"

#include <QHash>
#include <QStringList>

namespace quillane {

// Ids for the transactions of an export that hold when a page is renamed
// (Save this page when Full) or a description's typo is fixed: made from what
// identifies a transaction in the account (date, amount, check number) and
// its place among equal ones, counted over every page of its folder in page
// order, whatever part of the folder is exported. A program that imports the
// same transaction twice then sees the same id.
class TransactionIds {
public:
    // Counts over the pages of the folders that hold these page files.
    static TransactionIds overFoldersOf(const QStringList &pageFiles, const PageReader::Options &options);

    // A transaction of a page the folders did not hold as it is now (a page
    // on screen, or changed since) takes the next place after the folder's.
    QString idOf(const PageTransactions &page, const RegisterTransaction &transaction);

private:
    void count(const QString &filePath, const RegisterTransaction &transaction);

    QHash<QString, int> m_placeOf; // file, row and key -> place among equals
    QHash<QString, int> m_equalsSoFar; // key -> how many were counted
};

} // namespace quillane
