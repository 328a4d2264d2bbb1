// How long the register takes to settle after a change; the page should stay
// far below a millisecond, so that recalculating on every keystroke costs
// nothing the user could notice.
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterPageTexts.h"
#include "register/RegisterRecalculation.h"
#include "register/frmCheck2.h"

#include <QApplication>
#include <QtTest>

using namespace quillane;

namespace {

// Every row holds an amount, so a change of the starting balance or of row
// 1 rewrites all 31 balances.
template <typename Page> void fillAmounts(Page &page)
{
    page.setText(RegisterGrid::kStartingBalanceField, "1000");
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row)
        page.setText(
            RegisterGrid::field(row, row % 2 ? RegisterGrid::Column::Payment : RegisterGrid::Column::Deposit),
            QString::number(row * 1.25));
}

struct WindowPage {
    frmCheck2 &window;
    void setText(int field, const QString &text) { window.setFieldText(field, text); }
};

} // namespace

class BenchRegisterRecalculation : public QObject {
    Q_OBJECT
private slots:
    void fullPassRewritingEveryRow();
    void passOverASettledPage();
    void editOnRowOneReachesRowThirtyOneOnThePage();
};

void BenchRegisterRecalculation::fullPassRewritingEveryRow()
{
    RegisterPageTexts page;
    RegisterRecalculation recalculation;
    fillAmounts(page);
    recalculation.recalculate(page);
    bool flip = false;
    QBENCHMARK
    {
        page.setText(RegisterGrid::kStartingBalanceField, (flip = !flip) ? "2000" : "1000");
        recalculation.recalculate(page);
    }
    QVERIFY(!page.text(RegisterGrid::kLastBalanceField).isEmpty());
}

void BenchRegisterRecalculation::passOverASettledPage()
{
    RegisterPageTexts page;
    RegisterRecalculation recalculation;
    fillAmounts(page);
    recalculation.recalculate(page);
    QBENCHMARK
    {
        recalculation.recalculate(page);
    }
}

void BenchRegisterRecalculation::editOnRowOneReachesRowThirtyOneOnThePage()
{
    frmCheck2 window;
    WindowPage page { window };
    fillAmounts(page);
    const int rowOnePayment = RegisterGrid::field(1, RegisterGrid::Column::Payment);
    const QString before = window.fieldText(RegisterGrid::kLastBalanceField);
    bool flip = false;
    QBENCHMARK
    {
        // One edit: the page recalculates on the change itself.
        window.setFieldText(rowOnePayment, (flip = !flip) ? "501.25" : "1.25");
    }
    window.setFieldText(rowOnePayment, "501.25");
    QVERIFY(window.fieldText(RegisterGrid::kLastBalanceField) != before);
}

QTEST_MAIN(BenchRegisterRecalculation)
#include "bench_registerrecalculation.moc"
