#pragma once

#include "common/Decimal.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

namespace quillane {

// What dating a page without any whole date needs of each page, as read.
struct DatingFigures {
    QString name;
    Decimal startingBalance;
    Decimal lastBalance;
    QDate lastDate; // invalid: no row has a date
    bool wantsReference = false; // no row has a whole date (PageReading::wantsReference)
};

// A page without any whole date takes its dates from another page: the page
// whose last balance it starts at, else the page before it by name (only
// pages with a dated row count). The pages that want one are dated in name
// order, so that one such page, once dated, can date the next.
//
// readWith(index, reference, figures) is called for every page that wants a
// reference, in that order, with the last date of the page found (invalid
// when there is none); it reads the page with it as it needs to and sets the
// page's figures to what it then holds. False stops the dating.
using ReadWithReference = std::function<bool(int index, QDate reference, DatingFigures &figures)>;
bool dateByReference(QVector<DatingFigures> pages, const ReadWithReference &readWith);

} // namespace quillane
