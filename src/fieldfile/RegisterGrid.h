#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillane {

// The register page's field map: which numbered text field (Text1..Text225)
// holds which cell. Rows are 1..31; the numbering is irregular in rows 1 to 6
// and skips 200 in row 29, so everything goes through this table.
class RegisterGrid {
public:
    enum class Column { CheckNo, Date, Description, Payment, Deposit, Sign, Balance };

    static constexpr int kRowCount = 31;
    static constexpr int kColumnCount = 7;
    static constexpr int kFieldCount = 225;
    static constexpr int kStartingBalanceField = 1;
    static constexpr int kLastBalanceField = 219;

    // The field number of a row's cell.
    static int field(int row, Column column);
    // Text1 for row 1, otherwise the Balance field of the row above.
    static int previousBalanceField(int row);
    // Whether a new page (Clear, "Save this page when Full") empties the
    // field: the starting balance and every row cell do, the headers keep
    // their text.
    static bool isClearedForANewPage(int field);

    struct Cell {
        int row;
        Column column;
    };
    // The cell a field number stands for; nullopt for Text1 and the headers.
    static std::optional<Cell> cellOfField(int field);

    // "Name7" — the key a field is stored under in page files.
    static QString keyName(int field);
    // The keys of Text1..Text225, in ascending order.
    static QStringList keyNames();
    // "Text7" — the field's object name on the page.
    static QString fieldName(int field);
};

} // namespace quillane
