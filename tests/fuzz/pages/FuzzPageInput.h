#pragma once

// How the page fuzzers turn bytes into a register page: the first byte picks
// the options, the rest is UTF-8 cut at U+001E into the starting balance and
// then the row cells, row by row in column order (check number, date,
// description, payment, deposit, sign, balance). Seeds stay readable text.
#include "fieldfile/RegisterGrid.h"
#include "pages/PageReader.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace quillane::fuzz {

struct PageInput {
    PageReader::Options options;
    QStringList pieces; // after the option byte, cut at U+001E
    QStringList texts; // Text1..Text225
};

inline PageInput pageInput(const std::uint8_t *data, std::size_t size, int leadingPieces)
{
    static const char *const locales[] = {"en_US", "de_DE", "fr_FR", "ja_JP", "C", "en_GB", "ar_EG", "hi_IN"};
    PageInput input;
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    input.options.dateOrder = flags & 1 ? DateOrder::DayFirst : DateOrder::MonthFirst;
    input.options.locale = QLocale(QLatin1String(locales[(flags >> 1) & 7]));
    input.options.referenceDate = QDate(2026, 1, 1); // for pages without a whole date
    if (size > 0)
        input.pieces = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1)
                           .split(QChar(0x1e));
    for (int i = 0; i < RegisterGrid::kFieldCount; ++i)
        input.texts.append(QString());
    int piece = leadingPieces;
    input.texts[RegisterGrid::kStartingBalanceField - 1] = input.pieces.value(piece++);
    for (int row = 1; row <= RegisterGrid::kRowCount && piece < input.pieces.size(); ++row)
        for (int column = 0; column < RegisterGrid::kColumnCount && piece < input.pieces.size(); ++column)
            input.texts[RegisterGrid::field(row, RegisterGrid::Column(column)) - 1] = input.pieces.at(piece++);
    return input;
}

} // namespace quillane::fuzz
