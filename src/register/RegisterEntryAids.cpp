#include "register/RegisterEntryAids.h"

#include "common/NumberText.h"

#include "common/Clock.h"
#include "register/RegisterArithmetic.h"
#include "register/RegisterGrid.h"
#include "register/RegisterTexts.h"

#include <QLocale>

namespace quillane {
namespace {
using Column = RegisterGrid::Column;
const int kFirstSignField = RegisterGrid::field(1, Column::Sign);
const int kFirstDepositField = RegisterGrid::field(1, Column::Deposit);
const int kFirstBalanceField = RegisterGrid::field(1, Column::Balance);
} // namespace

void RegisterEntryAids::signClicked(RegisterTexts &page, int row)
{
    QString sign = page.text(RegisterGrid::field(row, Column::Sign));
    if (!page.text(RegisterGrid::field(row, Column::Deposit)).isEmpty())
        sign = RegisterArithmetic::kDepositSign;
    else if (!page.text(RegisterGrid::field(row, Column::Payment)).isEmpty())
        sign = RegisterArithmetic::kPaymentSign;
    if (sign == RegisterArithmetic::kDepositSign || sign == RegisterArithmetic::kPaymentSign)
        RegisterArithmetic::setSignAndBalance(page, row, sign);
}

void RegisterEntryAids::firstSignKeyPressed(RegisterTexts &page)
{
    if (page.text(kFirstSignField) != RegisterArithmetic::kDepositSign)
        return;
    const std::optional<QString> balance
        = sumText(page.text(RegisterGrid::kStartingBalanceField), page.text(kFirstDepositField));
    if (balance)
        RegisterArithmetic::update(page, kFirstBalanceField, *balance);
}

void RegisterEntryAids::firstSignDoubleClicked(RegisterTexts &page)
{
    RegisterArithmetic::update(page, kFirstSignField, QString());
}

QString RegisterEntryAids::numericDateFormat(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("MM/dd/yy"); // what the C library's own C locale writes (%x)
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    format.replace(QLatin1String("MMMM"), QLatin1String("MM"));
    format.replace(QLatin1String("MMM"), QLatin1String("MM"));
    return format;
}

QString RegisterEntryAids::dateText(QDate date, const QLocale &locale, const TextFits &fits)
{
    const QString own = locale.toString(date, QLocale::ShortFormat);
    return fits(own) ? own : locale.toString(date, numericDateFormat(locale));
}

void RegisterEntryAids::dateClicked(RegisterTexts &page, int row, const TextFits &fits)
{
    RegisterArithmetic::update(page, RegisterGrid::field(row, Column::Date), dateText(today(), QLocale(), fits));
}

std::optional<int> RegisterEntryAids::dateDoubleClicked(RegisterTexts &page, int row)
{
    if (row < 2)
        return std::nullopt;
    RegisterArithmetic::update(
        page, RegisterGrid::field(row, Column::Date), page.text(RegisterGrid::field(row - 1, Column::Date)));
    return RegisterGrid::field(row, Column::Description);
}

void RegisterEntryAids::carryLastBalance(RegisterTexts &page, CarryState &state)
{
    state.label2 = page.text(RegisterGrid::kLastBalanceField);
    if (!state.label2.isEmpty()) {
        state.label1 = kLastBalanceCaption;
        RegisterArithmetic::update(page, RegisterGrid::kStartingBalanceField, state.label2);
        state.lastBalanceVisible = false;
    } else {
        state.label1.clear();
        state.label3.clear();
    }
}

void RegisterEntryAids::carriedBalanceClicked(RegisterTexts &page, const CarryState &state)
{
    RegisterArithmetic::update(page, RegisterGrid::kStartingBalanceField, state.label2);
}

} // namespace quillane
