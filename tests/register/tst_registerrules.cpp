// The register's rules on plain field texts: each step of a case is one user
// action, and the recalculation runs after every action, as on the page.
#include "common/Clock.h"
#include "register/RegisterEntryAids.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterPageTexts.h"
#include "register/RegisterRecalculation.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QtTest>

using namespace quillane;

namespace {

using Column = RegisterGrid::Column;

// "start" is Text1; "7.pay" is row 7's Payment field, and so on.
int fieldOf(const QString &name)
{
    // The starting balance is the only name without a dot, and it maps straight to
    // kStartingBalanceField.
    if (name == "start")
        return RegisterGrid::kStartingBalanceField;
    // Short column names used by the case tables; as a static local, the table is built the first
    // time a call gets past the start check.
    static const QHash<QString, Column> columns = { { "check", Column::CheckNo }, { "date", Column::Date },
        { "desc", Column::Description }, { "pay", Column::Payment }, { "dep", Column::Deposit },
        { "sign", Column::Sign }, { "bal", Column::Balance } };
    // Splits at every dot: "7.pay" gives two parts, while a name with no dot or with two dots has
    // the wrong count.
    const QStringList parts = name.split('.');
    // A malformed name aborts the whole run through qFatal instead of failing one row, so a typo
    // in the tables shows up at once.
    if (parts.size() != 2 || !columns.contains(parts[1]))
        qFatal("bad field name %s", qPrintable(name));
    // The row part goes through toInt, which yields 0 for non-numeric text; RegisterGrid::field
    // combines row and column into the field number the texts are keyed by.
    return RegisterGrid::field(parts[0].toInt(), columns.value(parts[1]));
}

int rowOf(const QString &name)
{
    // Takes the text before the first dot, so "12.date" gives 12; the click steps use it because
    // their column is already fixed by the branch.
    return name.section('.', 0, 0).toInt();
}

// A page that recalculates after every action, like the window does.
bool anyTextFits(const QString &)
{
    // Accepts every candidate, so a date click in these cases is never pushed to a shorter form
    // for lack of room; the width-limited choices are tested in dateTextFallsBackToNumeric.
    return true;
}

// Holds all the state one case builds up: the field texts, the recalculation with its marks and
// its record of what it wrote, the carried-balance labels, and the field focus last moved to.
struct Page {
    RegisterPageTexts texts;
    RegisterRecalculation recalculation;
    RegisterEntryAids::CarryState labels;
    // Set only by a date double-click; 0 means focus did not move, and it reads back as an empty
    // name.
    int focus = 0;

    // Applies one step to the texts and then recalculates, so every expectation sees the page as
    // it stands after the last action.
    void run(const QString &step)
    {
        const QString action = step.section(' ', 0, 0);
        const QString target = step.section(' ', 1);
        // A plain assignment is a step whose part before the first '=' has no space: "1.pay=25.5"
        // qualifies, but "open start=100|..." has a space in "open start" and falls through to the
        // action branches. Everything after the first '=' becomes the text.
        if (step.contains('=') && !step.section('=', 0, 0).contains(' ')) {
            texts.setText(fieldOf(step.section('=', 0, 0)), step.section('=', 1));
        } else if (action == "open") {
            // A saved page: every text at once, "a=1|b=2".
            for (const QString &assignment : target.split('|'))
                texts.setText(fieldOf(assignment.section('=', 0, 0)), assignment.section('=', 1));
            // Runs after the texts are loaded and before the closing recalculation, so the opened
            // signs and balances count as typed and not as earlier results; the case where
            // start=200 leaves row 1's opened - and 90 in place depends on this order.
            recalculation.forgetWrittenTexts();
        } else if (action == "clear") {
            // Clear, then Timer2's carry of the balance taken before.
            const QString lastBalance = RegisterEntryAids::lastShownBalance(texts);
            // Walks fields 1 to kFieldCount inclusive and empties only those that
            // isClearedForANewPage accepts.
            for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
                if (RegisterGrid::isClearedForANewPage(field))
                    texts.setText(field, QString());
            // The emptied page is recalculated before the carry, and run recalculates again
            // afterwards, so the carried starting balance is settled as well.
            recalculation.recalculate(texts);
            RegisterEntryAids::carryLastBalance(texts, labels, lastBalance);
        } else if (action == "click" && target.endsWith(".sign")) {
            // The sign branches are tested before the date ones; the target suffix chooses the
            // aid, and only the row number is passed on.
            RegisterEntryAids::signClicked(texts, rowOf(target));
        } else if (action == "key" && target == "1.sign") {
            // Key and double-click steps on a sign exist only for row 1; any other target falls
            // through to qFatal.
            RegisterEntryAids::firstSignKeyPressed(texts);
        } else if (action == "dblclick" && target == "1.sign") {
            RegisterEntryAids::firstSignDoubleClicked(texts);
        } else if (action == "click" && target.endsWith(".date")) {
            RegisterEntryAids::dateClicked(texts, rowOf(target), anyTextFits);
        } else if (action == "dblclick" && target.endsWith(".date")) {
            // A double-click first delivers a click.
            RegisterEntryAids::dateClicked(texts, rowOf(target), anyTextFits);
            // dateDoubleClicked can return no field, which value_or turns into 0 so focus reads
            // back empty; row 1 is that case.
            focus = RegisterEntryAids::dateDoubleClicked(texts, rowOf(target)).value_or(0);
        } else if (action == "carry") {
            // Carries the balance shown now into the labels without clearing, so a later label
            // step has something to restore.
            RegisterEntryAids::carryLastBalance(texts, labels, RegisterEntryAids::lastShownBalance(texts));
        } else if (action == "label") {
            RegisterEntryAids::carriedBalanceClicked(texts, labels);
        } else {
            // An unknown step stops the run, so a mistyped action never passes silently.
            qFatal("bad step %s", qPrintable(step));
        }
        // The closing recalculation follows every branch, open and clear included, as the page
        // does after each action.
        recalculation.recalculate(texts);
    }

    // Reads back one expected key: a label, a field's mark kind, a mark's reason, the focus name,
    // or otherwise a field's text.
    QString value(const QString &name) const
    {
        if (name == "label1")
            return labels.label1;
        if (name == "label2")
            return labels.label2;
        if (name == "label3")
            return labels.label3;
        if (name.startsWith("mark ")) {
            // Looks the mark up by field number; no entry reads as empty text, which is how "mark
            // 1.dep=" asserts that a field carries no mark.
            const auto mark = recalculation.marks().constFind(fieldOf(name.section(' ', 1)));
            if (mark == recalculation.marks().constEnd())
                return QString();
            // Any kind other than Unreadable reads as unusual, so the tables need only those two
            // words.
            return mark->kind == FieldMark::Kind::Unreadable ? "unreadable" : "unusual";
        }
        if (name.startsWith("why "))
            return recalculation.marks().value(fieldOf(name.section(' ', 1))).reason;
        if (name == "focus")
            return focus ? RegisterGrid::fieldName(focus) : QString();
        return texts.text(fieldOf(name));
    }
};

// A texts wrapper that counts writes.
class CountingTexts : public RegisterTexts {
public:
    // Holds the wrapped texts by reference, so it must not outlive the RegisterPageTexts it
    // forwards to.
    explicit CountingTexts(RegisterPageTexts &inner)
        : m_inner(inner)
    {
    }
    // Reads pass straight through and are not counted; only writes matter to the settling check.
    QString text(int field) const override { return m_inner.text(field); }
    void setText(int field, const QString &text) override
    {
        // Every call counts, even one that stores the text already there, so the settling check
        // passes only if the second pass never calls setText.
        ++writes;
        m_inner.setText(field, text);
    }
    int writes = 0;

private:
    RegisterPageTexts &m_inner;
};

} // namespace

class TestRegisterRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cases_data();
    void cases();
    // Randomised check that one recalculation pass reaches a fixed point.
    void onePassSettlesAnyPage();
    void dateTextFallsBackToNumeric_data();
    void dateTextFallsBackToNumeric();
};

void TestRegisterRules::initTestCase()
{
    // Pins today to the fixed QDate for the whole run, so date clicks write the same text on every
    // run.
    setTodayForTesting(QDate(2024, 3, 5));
}

void TestRegisterRules::cases_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>(
        "expected"); // "field=text", "mark field=unreadable|unusual|", "why field=…"

    // Running balance.
    QTest::newRow("payment, then deposit on the next row") << QStringList { "start=100", "1.pay=25.5",
        "2.dep=10" } << QStringList { "1.sign=-", "1.bal=74.5", "2.sign=+", "2.bal=84.5" };
    // Both amounts count: 100 + 7 - 5 = 102, sign + because the deposit is larger, and both fields
    // get the unusual mark.
    QTest::newRow("both amounts count: deposit minus payment") << QStringList { "start=100", "1.pay=5",
        "1.dep=7" } << QStringList { "1.sign=+", "1.bal=102", "mark 1.pay=unusual", "mark 1.dep=unusual" };
    // Emptying 1.pay empties row 1's sign and balance, so row 2 chains from the start: 200 - 20 =
    // 180.
    QTest::newRow("deleted amounts take the sign and balance along")
        << QStringList { "start=100", "1.pay=25.5", "2.pay=10", "1.pay=", "start=200", "2.pay=20" }
        << QStringList { "1.sign=", "1.bal=", "2.sign=-", "2.bal=180" };
    QTest::newRow("an untouched row in between is skipped") << QStringList { "start=100", "1.pay=10",
        "3.pay=5" } << QStringList { "1.bal=90", "2.sign=", "2.bal=", "3.sign=-", "3.bal=85" };
    // Thousands commas and a leading dollar are read without any mark: 100 + 1000 + 50 = 1150.
    QTest::newRow("1,000 adds 1000 and $50 adds 50") << QStringList { "start=100", "1.dep=1,000",
        "2.dep=$50" } << QStringList { "1.bal=1100", "2.bal=1150", "mark 1.dep=", "mark 2.dep=" };
    // A balance typed into a row without amounts starts the chain there: 500 - 20 = 480 on row 6,
    // and row 5 gets no sign.
    QTest::newRow("a balance typed into an empty row seeds the row below")
        << QStringList { "5.bal=500", "6.pay=20" } << QStringList { "5.sign=", "6.sign=-", "6.bal=480" };
    // A sign and balance typed over computed values are rewritten, so row 1 goes back to - and 99.
    QTest::newRow("typing into a computed field is undone") << QStringList { "start=100", "1.pay=1",
        "1.sign=x", "1.bal=5" } << QStringList { "1.sign=-", "1.bal=99" };
    // 0.1 + 0.2 is written 0.3, and 0.3 - 12.25 = -11.95; " 1 000" with an inner space is
    // unreadable, so row 3 stays empty.
    QTest::newRow("decimal results are written short")
        << QStringList { "start=0.1", "1.dep=0.2", "2.pay=12.25", "3.dep= 1 000" }
        << QStringList { "1.bal=0.3", "2.bal=-11.95", "3.sign=", "3.bal=", "mark 3.dep=unreadable" };
    // Row 4's typed 10 runs on down the rows: +1 = 11, +2 = 13, -4 = 9.
    QTest::newRow("the irregular rows 4 to 7 chain") << QStringList { "4.bal=10", "5.dep=1", "6.dep=2",
        "7.pay=4" } << QStringList { "5.bal=11", "6.bal=13", "7.bal=9" };
    // Row 28's 7 feeds row 29: 7 + 3 = 10, then 10 - 1 = 9, and a zero deposit still writes + with
    // 9.
    QTest::newRow("row 28 to 29 skips the sign header") << QStringList { "28.bal=7", "29.dep=3", "30.pay=1",
        "31.dep=0" } << QStringList { "29.bal=10", "30.bal=9", "31.sign=+", "31.bal=9" };

    // Beyond what can be counted exactly: sign and balance are emptied, and
    // so are those of the rows below that would count on that balance.
    QTest::newRow("an amount beyond range empties the row") << QStringList { "start=100", "1.pay=10",
        "1.pay=1e999", "2.dep=5" } << QStringList { "1.sign=", "1.bal=", "2.sign=", "2.bal=" };
    // 1e308 + 1e308 is beyond range, so row 1 and the row below both lose their balance.
    QTest::newRow("a sum beyond range empties the row") << QStringList { "start=1e308", "1.dep=1e308",
        "2.dep=1" } << QStringList { "1.sign=", "1.bal=", "2.bal=" };
    // Adding 0.01 to 99999999999999999.9 cannot be counted exactly, so the row empties, yet the
    // amount itself gets no mark.
    QTest::newRow("a sum that cannot be counted exactly empties the row")
        << QStringList { "start=99999999999999999.9", "1.dep=0.01", "2.dep=1" }
        << QStringList { "1.sign=", "1.bal=", "2.bal=", "mark 1.dep=" };
    QTest::newRow("a starting balance beyond range empties row 1")
        << QStringList { "start=100", "1.pay=1", "start=-1e400" } << QStringList { "1.sign=", "1.bal=" };
    // Row 1 is empty because of the start, but row 3's typed 50 restarts the chain: 50 - 10 = 40.
    QTest::newRow("a typed balance below restarts the chain") << QStringList { "start=1e400", "1.pay=1",
        "3.bal=50", "4.pay=10" } << QStringList { "1.bal=", "4.sign=-", "4.bal=40" };
    // Once 1.pay moves from 1e400 to 1e40 and then to 10, row 1 reads 90 again and row 2 reads 89.
    QTest::newRow("back in range, the balances come back") << QStringList { "start=100", "1.pay=1e400",
        "2.pay=1", "1.pay=1e40", "1.pay=10" } << QStringList { "1.sign=-", "1.bal=90", "2.bal=89" };

    // Reading amounts.
    QTest::newRow("thousands groups and a dollar sign")
        << QStringList { "start=0", "1.dep=1,250.00", "2.pay=$19.99", "3.dep=12,345,678.9", "4.pay=-$1" }
        << QStringList { "1.bal=1250", "2.bal=1230.01", "3.bal=12346908.91", "4.bal=12346909.91",
               "mark 1.dep=", "mark 2.pay=", "mark 3.dep=", "mark 4.pay=unusual" };
    // Each text is unreadable: the chain breaks at row 2 and stays broken through row 3 and past
    // blank row 4 to row 5, and only the unreadable field itself is marked.
    for (const char *text : { "abc", "1,25", "20 dollars", "12-3", "$", "1.2.3" })
        QTest::addRow("unreadable \"%s\" breaks the chain", text)
            << QStringList { "start=100", "1.pay=10", QString("2.pay=") + text, "3.dep=5", "5.pay=1" }
            << QStringList { "1.bal=90",
                   "2.sign=", "2.bal=", "3.sign=", "3.bal=", "5.sign=", "5.bal=", "mark 2.pay=unreadable",
                   "mark 3.dep=" };
    QTest::newRow("an unreadable amount says why")
        << QStringList { "2.dep=abc" } << QStringList { "why 2.dep=Not counted: This is not a number." };
    // A readable payment does not rescue a row whose deposit is unreadable, and only the deposit
    // is marked.
    QTest::newRow("an unreadable deposit beside a payment") << QStringList { "start=100", "1.pay=10",
        "1.dep=ten" } << QStringList { "1.sign=", "1.bal=", "mark 1.dep=unreadable", "mark 1.pay=" };
    // Row 1's unreadable payment leaves row 2 empty, and the typed 40 on row 3 starts again: 40 -
    // 10 = 30.
    QTest::newRow("a typed balance restarts the chain after an unreadable amount")
        << QStringList { "start=100", "1.pay=abc", "2.dep=5", "3.bal=40", "4.pay=10" }
        << QStringList { "2.bal=", "3.bal=40", "4.bal=30" };
    QTest::newRow("a blank row does not mend a broken chain")
        << QStringList { "start=100", "1.pay=x", "3.pay=1" } << QStringList { "3.sign=", "3.bal=" };
    QTest::newRow("an unreadable typed balance breaks the chain") << QStringList { "start=100", "2.bal=lots",
        "3.pay=1" } << QStringList { "3.bal=", "mark 2.bal=unreadable" };
    QTest::newRow("an unreadable starting balance")
        << QStringList { "start=abc", "1.dep=5" } << QStringList { "1.bal=", "mark start=unreadable" };
    // "1,25" is unreadable but "1,250" reads as 1250: 100 - 1250 = -1150, then + 1 = -1149, and
    // the mark goes.
    QTest::newRow("corrected, the amount counts and the mark goes")
        << QStringList { "start=100", "1.pay=1,25", "2.dep=1", "1.pay=1,250" }
        << QStringList { "1.bal=-1150", "2.bal=-1149", "mark 1.pay=" };
    // The payment counts as typed: 100 - (-50) = 150, with sign - for the payment column and an
    // unusual mark.
    QTest::newRow("a negative payment raises the balance")
        << QStringList { "start=100", "1.pay=-50" }
        << QStringList { "1.sign=-", "1.bal=150", "mark 1.pay=unusual",
               "why 1.pay=A negative amount: it counts as typed, so a negative payment raises the balance "
               "and a "
               "negative deposit lowers it." };
    // 100 + (-20) = 80, with sign + for the deposit column.
    QTest::newRow("a negative deposit lowers it") << QStringList { "start=100",
        "1.dep=-20" } << QStringList { "1.sign=+", "1.bal=80", "mark 1.dep=unusual" };
    QTest::newRow("a negative balance is no mark") << QStringList { "start=-5",
        "1.pay=10" } << QStringList { "1.bal=-15", "mark start=", "mark 1.pay=" };
    // 1000 - 913.58 = 86.42, then + 0.01 = 86.43, written with two decimals and no drift.
    QTest::newRow("cents stay exact") << QStringList { "start=1000", "1.pay=913.58", "2.dep=0.01" }
                                      << QStringList { "1.bal=86.42", "2.bal=86.43" };

    // Blank rows.
    QTest::newRow("a blank row continues from the balance above") << QStringList { "start=4125.08",
        "1.pay=10", "3.pay=10" } << QStringList { "1.bal=4115.08", "3.bal=4105.08" };
    // Row 31 reaches back over rows 2 to 30 to row 1's 101: 101 - 1 = 100.
    QTest::newRow("blank rows down to row 31")
        << QStringList { "start=100", "1.dep=1", "31.pay=1" } << QStringList { "31.sign=-", "31.bal=100" };
    QTest::newRow("a blank first row continues from the start")
        << QStringList { "start=100", "2.pay=1" } << QStringList { "2.bal=99" };
    // A lone space counts as no amount, so row 2 stays empty and row 3 gives 99 - 1 = 98.
    QTest::newRow("a blank-only amount is no amount") << QStringList { "start=100", "1.pay=1",
        "2.pay= ", "3.pay=1" } << QStringList { "2.sign=", "2.bal=", "3.bal=98" };

    // Emptied amounts.
    QTest::newRow("emptied, the rows below recompute") << QStringList { "start=100", "1.pay=10", "2.pay=5",
        "1.pay=" } << QStringList { "1.sign=", "1.bal=", "2.bal=95" };
    // With both amounts gone, row 1 empties and the unusual marks go with them.
    QTest::newRow("both amounts emptied one by one") << QStringList { "start=100", "1.pay=4", "1.dep=5",
        "1.pay=", "1.dep=" } << QStringList { "1.sign=", "1.bal=", "mark 1.dep=" };
    // The recalculation never wrote row 2's x and 70, so emptying row 1's amount leaves them in
    // place, and row 3 counts from 70 to 60.
    QTest::newRow("a sign and balance typed into a row that never had an amount stay")
        << QStringList { "start=100", "2.sign=x", "2.bal=70", "3.pay=10", "1.pay=1", "1.pay=" }
        << QStringList { "2.sign=x", "2.bal=70", "3.bal=60" };
    // A balance typed after the amount is gone is kept and seeds row 2: 50 - 5 = 45.
    QTest::newRow("a balance typed after the amount went stays") << QStringList { "start=100", "1.pay=10",
        "1.pay=", "1.bal=50", "2.pay=5" } << QStringList { "1.bal=50", "2.bal=45" };
    // The typed 70 is overwritten once the payment arrives, and it is emptied along with the
    // payment.
    QTest::newRow("a typed balance an amount replaced goes with the amount") << QStringList { "start=100",
        "1.bal=70", "1.pay=10", "1.pay=" } << QStringList { "1.sign=", "1.bal=" };

    // Both amounts.
    QTest::newRow("both amounts, the payment larger")
        << QStringList { "start=100", "1.pay=5", "1.dep=4" }
        << QStringList { "1.sign=-", "1.bal=99", "mark 1.pay=unusual", "mark 1.dep=unusual",
               "why 1.pay=This row holds a payment and a deposit: both count (balance above + deposit - "
               "payment)." };
    QTest::newRow("both amounts equal")
        << QStringList { "start=100", "1.pay=5", "1.dep=5" } << QStringList { "1.sign=+", "1.bal=100" };

    // Saved pages, opened.
    QTest::newRow("an opened page recomputes under these rules") << QStringList {
        "open start=100|1.dep=1,250.00|1.sign=+|1.bal=101|2.sign=-|2.bal=40|3.pay=5|3.sign=-|3.bal=-5"
    } << QStringList { "1.bal=1350", "2.sign=-", "2.bal=40", "3.bal=35" };
    // Before open, row 1's sign and balance came from the recalculation; after open they count as
    // typed, so row 1 keeps - and 90 when the start changes, and row 2 gives 90 - 5 = 85.
    QTest::newRow("signs and balances on an opened page count as typed") << QStringList {
        "start=1", "1.pay=1", "open start=100|1.pay=|1.sign=-|1.bal=90|2.pay=5", "start=200"
    } << QStringList { "1.sign=-", "1.bal=90", "2.bal=85" };

    // Sign field.
    QTest::newRow("sign click on an empty row holding -") << QStringList { "start=100", "1.pay=25",
        "2.sign=-", "2.bal=3", "click 2.sign" } << QStringList { "2.sign=-", "2.bal=75" };
    // Through blank row 2, the balance above is row 1's 75.
    QTest::newRow("sign click on an empty row under a blank one")
        << QStringList { "start=100", "1.pay=25", "3.sign=+", "click 3.sign" } << QStringList { "3.bal=75" };
    QTest::newRow("sign click on an empty row holding other text") << QStringList { "start=100", "2.sign=x",
        "2.bal=3", "click 2.sign" } << QStringList { "2.sign=x", "2.bal=3" };
    // A key on row 1's + brings the start down as the balance; on - the typed 3 stays.
    QTest::newRow("key in row 1's sign on +")
        << QStringList { "start=50", "1.sign=+", "key 1.sign" } << QStringList { "1.bal=50" };
    QTest::newRow("key in row 1's sign on -")
        << QStringList { "start=50", "1.sign=-", "1.bal=3", "key 1.sign" } << QStringList { "1.bal=3" };
    // The double-click empties the sign, and the closing recalculation writes - and 45 back
    // because row 1 holds a payment.
    QTest::newRow("double-click empties row 1's sign; an amount puts it back")
        << QStringList { "start=50", "1.pay=5", "dblclick 1.sign" } << QStringList { "1.sign=-", "1.bal=45" };
    QTest::newRow("double-click empties row 1's sign on an empty row")
        << QStringList { "1.sign=+", "dblclick 1.sign" } << QStringList { "1.sign=" };

    // Dates.
    QTest::newRow("date click enters today")
        << QStringList { "click 12.date" } << QStringList { "12.date=3/5/24" };
    // The click inside the double-click writes today first, then row 1's date is copied over it
    // and focus moves to field 14.
    QTest::newRow("date double-click on row 2 copies row 1 and moves on")
        << QStringList { "1.date=1/2/24", "dblclick 2.date" }
        << QStringList { "2.date=1/2/24", QString("focus=") + RegisterGrid::fieldName(14) };
    // Row 1 has no row above, so it gets today only and focus does not move.
    QTest::newRow("date double-click on row 1 only enters today")
        << QStringList { "1.date=1/2/24", "dblclick 1.date" } << QStringList { "1.date=3/5/24", "focus=" };
    // Any text is copied, not only dates, and focus moves to field 215.
    QTest::newRow("date double-click on row 31")
        << QStringList { "30.date=Friday", "dblclick 31.date" }
        << QStringList { "31.date=Friday", QString("focus=") + RegisterGrid::fieldName(215) };

    // Carry of the last balance.
    QTest::newRow("carry of 512.3") << QStringList { "30.bal=500", "31.dep=12.3", "clear" }
                                    << QStringList { "start=512.3", "label1=Last Balance", "label2=512.3",
                                           "label3=", "31.dep=", "31.bal=" };
    QTest::newRow("carry with no row balance carries the start") << QStringList { "start=7",
        "carry" } << QStringList { "start=7", "label1=Last Balance", "label2=7", "label3=" };
    // With no balance anywhere, nothing is carried and the labels stay empty.
    QTest::newRow("carry of an empty page") << QStringList { "1.desc=rent",
        "clear" } << QStringList { "start=", "label1=", "label2=", "label3=", "1.desc=" };
    // The lowest balance is carried: 100 + 50 - 10 = 140 on row 20.
    QTest::newRow("carry from a page of 20 rows") << QStringList { "start=100", "1.dep=50", "20.pay=10",
        "clear" } << QStringList { "start=140", "label2=140", "20.pay=", "20.bal=" };
    // The typed 33 on row 25 sits below row 1's computed 150, so it is the one carried.
    QTest::newRow("carry of a balance typed into the lowest row")
        << QStringList { "start=100", "1.dep=50", "25.bal=33", "clear" } << QStringList { "start=33" };
    // After 80 is carried, the label click puts 80 back as the start over the typed 1, so row 1
    // gives 80 - 5 = 75.
    QTest::newRow("label click restores the carried balance") << QStringList { "31.bal=80", "carry",
        "start=1", "1.pay=5", "label" } << QStringList { "start=80", "1.bal=75" };
    QTest::newRow("label click before any carry empties the start")
        << QStringList { "start=9", "label" } << QStringList { "start=" };
}

void TestRegisterRules::cases()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    // A fresh Page for each data row, so no texts, marks or labels leak between cases.
    Page page;
    for (const QString &step : steps)
        page.run(step);
    for (const QString &e : expected)
        QCOMPARE(page.value(e.section('=', 0, 0)), e.section('=', 1));
}

void TestRegisterRules::onePassSettlesAnyPage()
{
    // Whatever a load puts on the page, one pass gives what a poll shows:
    // a second pass finds nothing to write.
    static const QStringList amounts
        = { "", "", "", "12.5", "1,000", "$3", "-4", "1e999", " 7", "abc", "1,25", "999999999999999999" };
    // The fixed seed 11 gives the same 50 pages on every run.
    QRandomGenerator generator(11);
    for (int round = 0; round < 50; ++round) {
        RegisterPageTexts texts;
        // Every field gets a random text, signs, balances and the start included, so the first
        // pass meets all kinds of fields.
        for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
            texts.setText(field, amounts[generator.bounded(int(amounts.size()))]);
        RegisterRecalculation recalculation;
        recalculation.recalculate(texts);
        CountingTexts counting(texts);
        // Same recalculation object, with its record of the first pass's writes, now seen through
        // CountingTexts.
        recalculation.recalculate(counting);
        QCOMPARE(counting.writes, 0);
    }
}

void TestRegisterRules::dateTextFallsBackToNumeric_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("room"); // characters the field shows
    QTest::addColumn<QString>("expected");
    QTest::newRow("C, roomy") << "C" << 11 << "13 Dec 2026";
    QTest::newRow("C") << "C" << 10 << "12/13/26";
    QTest::newRow("en_US") << "en_US" << 8 << "12/13/26";
    QTest::newRow("en_GB") << "en_GB" << 10 << "13/12/2026";
    QTest::newRow("en_GB, narrow") << "en_GB" << 9 << "13/12/26";
    QTest::newRow("de_DE") << "de_DE" << 8 << "13.12.26";
    QTest::newRow("fr_FR, narrow") << "fr_FR" << 9 << "13/12/26";
    // Even when nothing fits in 4 characters, the 8-character numeric form is returned instead of
    // an empty text.
    QTest::newRow("en_US, too narrow for anything") << "en_US" << 4 << "12/13/26";
}

void TestRegisterRules::dateTextFallsBackToNumeric()
{
    QFETCH(QString, locale);
    QFETCH(int, room);
    QFETCH(QString, expected);
    // Room becomes a length limit, and dateText's choice is judged only by this test: at room 11
    // in C the 11-character long form fits, at 10 the 8-character numeric form is chosen.
    const auto fits = [room](const QString &text) { return text.size() <= room; };
    QCOMPARE(RegisterEntryAids::dateText(QDate(2026, 12, 13), QLocale(locale), fits), expected);
}

// Expands to this test's main; the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QUILLANE_TEST_MAIN(TestRegisterRules)
#include "tst_registerrules.moc"
