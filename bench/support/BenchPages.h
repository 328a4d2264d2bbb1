#pragma once

#include "common/Decimal.h"
#include "export/ExportWriter.h"
#include "fieldfile/RegisterGrid.h"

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

// The pages of a folder (dates month first) exported in a format, as
// `quillane export` does; an empty text when written, else why not.
QString exportFolder(const QString &folder, ExportFormat format, const QString &output);

// Seconds hledger takes with these arguments, the median of the rounds, its
// output thrown away; -1 when it fails (said on stderr).
double timeHledger(const QStringList &arguments, int rounds);

} // namespace quillane::bench
