#include "pages/ReferenceDating.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace quillane {
namespace {

QVector<int> namesInOrder(const QVector<DatingFigures> &pages)
{
    QCollator byName;
    byName.setNumericMode(true);
    QVector<int> order(pages.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return byName.compare(pages.at(a).name, pages.at(b).name) < 0; });
    return order;
}

// Where a page without any whole date takes its dates from: the page whose
// last balance it starts at, else the page before it by name. Indexes into
// pages; -1 for none.
int referencePageOf(const QVector<DatingFigures> &pages, const QVector<int> &byName, int place)
{
    const int page = byName.at(place);
    const auto dated = [&](int other) { return other != page && pages.at(other).lastDate.isValid(); };
    for (int other : byName)
        if (dated(other) && pages.at(other).lastBalance == pages.at(page).startingBalance)
            return other;
    for (int before = place - 1; before >= 0; --before)
        if (dated(byName.at(before)))
            return byName.at(before);
    return -1;
}

} // namespace

bool dateByReference(QVector<DatingFigures> pages, const ReadWithReference &readWith)
{
    const auto wants = [](const DatingFigures &page) { return page.wantsReference; };
    if (std::none_of(pages.cbegin(), pages.cend(), wants))
        return true;
    // Such a page counts as dated only once it has been dated here, whatever
    // it was last read with.
    for (DatingFigures &page : pages)
        if (page.wantsReference)
            page.lastDate = {};
    const QVector<int> byName = namesInOrder(pages);
    for (int place = 0; place < byName.size(); ++place) {
        const int index = byName.at(place);
        if (!pages.at(index).wantsReference)
            continue;
        const int reference = referencePageOf(pages, byName, place);
        const QDate referenceDate = reference < 0 ? QDate() : pages.at(reference).lastDate;
        if (!readWith(index, referenceDate, pages[index]))
            return false;
    }
    return true;
}

} // namespace quillane
