#pragma once

#include "common/Decimal.h"
#include "register/RegisterGrid.h"

#include <QStringList>

#include <vector>

namespace quillane::bench {

// The texts of one register page being written, saved as a page file.
class PageTexts {
public:
    explicit PageTexts(const Decimal &startingBalance);
    void set(int row, RegisterGrid::Column column, const QString &text);
    // Saves OldPage<number>.cbk in the folder.
    bool save(const QString &folder, int number) const;

private:
    QStringList m_texts;
};

double median(std::vector<double> values);

// Seconds hledger takes with these arguments, the median of the rounds, its
// output thrown away; -1 when it fails (said on stderr).
double timeHledger(const QStringList &arguments, int rounds);

} // namespace quillane::bench
