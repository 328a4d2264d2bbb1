// The register's rules on plain field texts: each step of a case is one user
// action, and the recalculation runs after every action, as on the page.
#include "common/Clock.h"
#include "register/RegisterEntryAids.h"
#include "register/RegisterGrid.h"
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
    if (name == "start")
        return RegisterGrid::kStartingBalanceField;
    static const QHash<QString, Column> columns = { { "check", Column::CheckNo }, { "date", Column::Date },
        { "desc", Column::Description }, { "pay", Column::Payment }, { "dep", Column::Deposit },
        { "sign", Column::Sign }, { "bal", Column::Balance } };
    const QStringList parts = name.split('.');
    if (parts.size() != 2 || !columns.contains(parts[1]))
        qFatal("bad field name %s", qPrintable(name));
    return RegisterGrid::field(parts[0].toInt(), columns.value(parts[1]));
}

int rowOf(const QString &name)
{
    return name.section('.', 0, 0).toInt();
}

// A page that recalculates after every action, like the window does.
bool anyTextFits(const QString &)
{
    return true;
}

struct Page {
    RegisterPageTexts texts;
    RegisterEntryAids::CarryState labels;
    int focus = 0;

    void run(const QString &step)
    {
        const QString action = step.section(' ', 0, 0);
        const QString target = step.section(' ', 1);
        if (step.contains('=') && !step.section('=', 0, 0).contains(' ')) {
            texts.setText(fieldOf(step.section('=', 0, 0)), step.section('=', 1));
        } else if (action == "click" && target.endsWith(".sign")) {
            RegisterEntryAids::signClicked(texts, rowOf(target));
        } else if (action == "key" && target == "1.sign") {
            RegisterEntryAids::firstSignKeyPressed(texts);
        } else if (action == "dblclick" && target == "1.sign") {
            RegisterEntryAids::firstSignDoubleClicked(texts);
        } else if (action == "click" && target.endsWith(".date")) {
            RegisterEntryAids::dateClicked(texts, rowOf(target), anyTextFits);
        } else if (action == "dblclick" && target.endsWith(".date")) {
            // A double-click first delivers a click.
            RegisterEntryAids::dateClicked(texts, rowOf(target), anyTextFits);
            focus = RegisterEntryAids::dateDoubleClicked(texts, rowOf(target)).value_or(0);
        } else if (action == "carry") {
            RegisterEntryAids::carryLastBalance(texts, labels);
        } else if (action == "label") {
            RegisterEntryAids::carriedBalanceClicked(texts, labels);
        } else {
            qFatal("bad step %s", qPrintable(step));
        }
        RegisterRecalculation::recalculate(texts);
    }

    QString value(const QString &name) const
    {
        if (name == "label1")
            return labels.label1;
        if (name == "label2")
            return labels.label2;
        if (name == "label3")
            return labels.label3;
        if (name == "Text219 visible")
            return labels.lastBalanceVisible ? "yes" : "no";
        if (name == "focus")
            return focus ? RegisterGrid::fieldName(focus) : QString();
        return texts.text(fieldOf(name));
    }
};

// A texts wrapper that counts writes.
class CountingTexts : public RegisterTexts {
public:
    explicit CountingTexts(RegisterPageTexts &inner)
        : m_inner(inner)
    {
    }
    QString text(int field) const override { return m_inner.text(field); }
    void setText(int field, const QString &text) override
    {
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
    void onePassSettlesAnyPage();
    void dateTextFallsBackToNumeric_data();
    void dateTextFallsBackToNumeric();
};

void TestRegisterRules::initTestCase()
{
    setTodayForTesting(QDate(2024, 3, 5));
}

void TestRegisterRules::cases_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected"); // "field=text"

    // Running balance.
    QTest::newRow("payment, then deposit on the next row") << QStringList { "start=100", "1.pay=25.5",
        "2.dep=10" } << QStringList { "1.sign=-", "1.bal=74.5", "2.sign=+", "2.bal=84.5" };
    QTest::newRow("both amounts count as a deposit")
        << QStringList { "start=100", "1.pay=5", "1.dep=7" } << QStringList { "1.sign=+", "1.bal=107" };
    QTest::newRow("deleted amounts keep the old sign and balance")
        << QStringList { "start=100", "1.pay=25.5", "2.pay=10", "1.pay=", "start=200", "2.pay=20" }
        << QStringList { "1.sign=-", "1.bal=74.5", "2.sign=-", "2.bal=54.5" };
    QTest::newRow("an untouched row in between makes the next start from 0") << QStringList { "start=100",
        "1.pay=10", "3.pay=5" } << QStringList { "1.bal=90", "2.sign=", "2.bal=", "3.sign=-", "3.bal=-5" };
    QTest::newRow("1,000 adds 1 and $50 adds 0") << QStringList { "start=100", "1.dep=1,000", "2.dep=$50" }
                                                 << QStringList { "1.bal=101", "2.bal=101" };
    QTest::newRow("a balance typed into an empty row seeds the row below")
        << QStringList { "5.bal=500", "6.pay=20" } << QStringList { "5.sign=", "6.sign=-", "6.bal=480" };
    QTest::newRow("typing into a computed field is undone") << QStringList { "start=100", "1.pay=1",
        "1.sign=x", "1.bal=5" } << QStringList { "1.sign=-", "1.bal=99" };
    QTest::newRow("decimal results are written short") << QStringList { "start=0.1", "1.dep=0.2",
        "2.pay=12.25", "3.dep= 1 000" } << QStringList { "1.bal=0.3", "2.bal=-11.95", "3.bal=988.05" };
    QTest::newRow("the irregular rows 4 to 7 chain") << QStringList { "4.bal=10", "5.dep=1", "6.dep=2",
        "7.pay=4" } << QStringList { "5.bal=11", "6.bal=13", "7.bal=9" };
    QTest::newRow("row 28 to 29 skips the sign header") << QStringList { "28.bal=7", "29.dep=3", "30.pay=1",
        "31.dep=0" } << QStringList { "29.bal=10", "30.bal=9", "31.sign=+", "31.bal=9" };

    // Beyond double's range: sign and balance are emptied, and so are those of
    // the rows below that would count on that balance.
    QTest::newRow("an amount beyond range empties the row") << QStringList { "start=100", "1.pay=10",
        "1.pay=1e999", "2.dep=5" } << QStringList { "1.sign=", "1.bal=", "2.sign=", "2.bal=" };
    QTest::newRow("a sum beyond range empties the row") << QStringList { "start=1e308", "1.dep=1e308",
        "2.dep=1" } << QStringList { "1.sign=", "1.bal=", "2.bal=" };
    QTest::newRow("a starting balance beyond range empties row 1")
        << QStringList { "start=100", "1.pay=1", "start=-1e400" } << QStringList { "1.sign=", "1.bal=" };
    QTest::newRow("a typed balance below restarts the chain")
        << QStringList { "start=1e400", "1.pay=1", "3.bal=50", "4.pay=10" }
        << QStringList { "1.bal=", "4.sign=-", "4.bal=40" };
    QTest::newRow("back in range, the balances come back")
        << QStringList { "start=100", "1.pay=1e400", "2.pay=1", "1.pay=1e40", "1.pay=10" }
        << QStringList { "1.sign=-", "1.bal=90", "2.bal=89" };

    // Sign field.
    QTest::newRow("sign click on an empty row holding -") << QStringList { "start=100", "1.pay=25",
        "2.sign=-", "2.bal=3", "click 2.sign" } << QStringList { "2.sign=-", "2.bal=75" };
    QTest::newRow("sign click on an empty row holding other text") << QStringList { "start=100", "2.sign=x",
        "2.bal=3", "click 2.sign" } << QStringList { "2.sign=x", "2.bal=3" };
    QTest::newRow("key in row 1's sign on +")
        << QStringList { "start=50", "1.sign=+", "key 1.sign" } << QStringList { "1.bal=50" };
    QTest::newRow("key in row 1's sign on -")
        << QStringList { "start=50", "1.sign=-", "1.bal=3", "key 1.sign" } << QStringList { "1.bal=3" };
    QTest::newRow("double-click empties row 1's sign; an amount puts it back")
        << QStringList { "start=50", "1.pay=5", "dblclick 1.sign" } << QStringList { "1.sign=-", "1.bal=45" };
    QTest::newRow("double-click empties row 1's sign on an empty row")
        << QStringList { "1.sign=+", "dblclick 1.sign" } << QStringList { "1.sign=" };

    // Dates.
    QTest::newRow("date click enters today")
        << QStringList { "click 12.date" } << QStringList { "12.date=3/5/24" };
    QTest::newRow("date double-click on row 2 copies row 1 and moves on")
        << QStringList { "1.date=1/2/24", "dblclick 2.date" }
        << QStringList { "2.date=1/2/24", QString("focus=") + RegisterGrid::fieldName(14) };
    QTest::newRow("date double-click on row 1 only enters today")
        << QStringList { "1.date=1/2/24", "dblclick 1.date" } << QStringList { "1.date=3/5/24", "focus=" };
    QTest::newRow("date double-click on row 31")
        << QStringList { "30.date=Friday", "dblclick 31.date" }
        << QStringList { "31.date=Friday", QString("focus=") + RegisterGrid::fieldName(215) };

    // Carry of the last balance.
    QTest::newRow("carry of 512.3") << QStringList { "30.bal=500", "31.dep=12.3", "carry" }
                                    << QStringList { "start=512.3", "label1=Last Balance", "label2=512.3",
                                           "label3=", "Text219 visible=no" };
    QTest::newRow("carry of an empty last balance") << QStringList { "start=7",
        "carry" } << QStringList { "start=7", "label1=", "label2=", "label3=", "Text219 visible=yes" };
    QTest::newRow("label click restores the carried balance") << QStringList { "31.bal=80", "carry",
        "start=1", "1.pay=5", "label" } << QStringList { "start=80", "1.bal=75" };
    QTest::newRow("label click before any carry empties the start")
        << QStringList { "start=9", "label" } << QStringList { "start=" };
}

void TestRegisterRules::cases()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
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
    static const QStringList amounts = { "", "", "", "12.5", "1,000", "$3", "-4", "1e999", " 7", "abc" };
    QRandomGenerator generator(11);
    for (int round = 0; round < 50; ++round) {
        RegisterPageTexts texts;
        for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
            texts.setText(field, amounts[generator.bounded(int(amounts.size()))]);
        RegisterRecalculation::recalculate(texts);
        CountingTexts counting(texts);
        RegisterRecalculation::recalculate(counting);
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
    QTest::newRow("en_US, too narrow for anything") << "en_US" << 4 << "12/13/26";
}

void TestRegisterRules::dateTextFallsBackToNumeric()
{
    QFETCH(QString, locale);
    QFETCH(int, room);
    QFETCH(QString, expected);
    const auto fits = [room](const QString &text) { return text.size() <= room; };
    QCOMPARE(RegisterEntryAids::dateText(QDate(2026, 12, 13), QLocale(locale), fits), expected);
}

QUILLANE_TEST_MAIN(TestRegisterRules)
#include "tst_registerrules.moc"
