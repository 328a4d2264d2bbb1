#pragma once

#include <QString>

#include <QDate>
#include <QLocale>

#include <functional>
#include <optional>

namespace quillane {

class RegisterTexts;

// The register page's entry aids, on field texts alone: the sign field's
// click and keys, the date fields, and the carry of a page's last balance
// into a new page.
class RegisterEntryAids {
public:
    // The captions of Label1..Label3.
    struct CarryState {
        QString label1;
        QString label2;
        QString label3;
    };
    static inline const QString kLastBalanceCaption = QStringLiteral("Last Balance");

    // Click on a row's Sign field. A row with amounts is the recalculation's;
    // on a row without, "+" or "-" sets the balance to the one the row
    // continues from (a missing amount is 0). Any other sign changes nothing.
    static void signClicked(RegisterTexts &page, int row);
    // A key going down in row 1's Sign field: on "+", Text10 := Text1 + Text7
    // (when both read as amounts; an empty one is 0).
    static void firstSignKeyPressed(RegisterTexts &page);
    // Double-click on row 1's Sign field empties it.
    static void firstSignDoubleClicked(RegisterTexts &page);

    // Whether a text shows whole in the field it is meant for.
    using TextFits = std::function<bool(const QString &)>;
    // A date as the Date field shows it: in the locale's short format when
    // that fits the field, else in the locale's numeric form.
    static QString dateText(QDate date, const QLocale &locale, const TextFits &fits);
    // The locale's short date format with month numbers and a two-digit year
    // ("dd/MM/yy" for en_GB); "MM/dd/yy" for the C locale, whose own
    // "13 Dec 2026" is too wide for the Date field.
    static QString numericDateFormat(const QLocale &locale);
    // Click on a Date field: today, in the default locale (the system's),
    // entered so that the field's undo brings back the date it replaced.
    static void dateClicked(RegisterTexts &page, int row, const TextFits &fits);
    // Rows 2 to 31 copy the date of the row above (undoable, as a click) and
    // return the field that takes the focus (the row's Description); row 1
    // has no double-click.
    static std::optional<int> dateDoubleClicked(RegisterTexts &page, int row);

    // The page's last balance: that of the lowest row that shows one, or the
    // starting balance when no row does.
    static QString lastShownBalance(const RegisterTexts &page);
    // Timer2: Label2 := the last balance taken when the page was cleared; a
    // non-empty one becomes the new starting balance under "Last Balance",
    // an empty one empties Label1 and Label3.
    static void carryLastBalance(RegisterTexts &page, CarryState &state, const QString &lastBalance);
    // Click on Label1, Label2 or Label3: Text1 := the balance carried last.
    static void carriedBalanceClicked(RegisterTexts &page, const CarryState &state);
};

} // namespace quillane
