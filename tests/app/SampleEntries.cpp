/*
 * Test helpers for the register page: one types a fixed set of entries into page fields by
 * simulated key presses, the other writes a page file under the home path that holds every
 * register key with only a few filled in.
 */
#include "SampleEntries.h"

#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterGrid.h"
#include "register/frmCheck2.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QtTest>

namespace quillane::test {
namespace {

using Column = RegisterGrid::Column;

struct Entry {
    int row;
    Column column;
    const char *text;
};

// Several rows and columns; row 29's description carries an ampersand and double quotes.
constexpr Entry kEntries[] = {
    { 1, Column::CheckNo, "101" },
    { 1, Column::Description, "Rent for May" },
    { 1, Column::Payment, "250.75" },
    { 5, Column::Date, "5/2/2026" },
    { 5, Column::Deposit, "1200" },
    { 29, Column::Description, "Water & power, \"late\"" },
    { 31, Column::CheckNo, "131" },
    { 31, Column::Payment, "19.99" },
};

void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    // End puts the cursor after any existing text, so typing appends: the " $" below lands after
    // the header's text.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, text);
}

} // namespace

void typeSampleEntries(frmCheck2 &page)
{
    typeInto(page.field(RegisterGrid::kStartingBalanceField), "1000");
    for (const Entry &entry : kEntries)
        typeInto(page.field(RegisterGrid::field(entry.row, entry.column)), QString::fromUtf8(entry.text));
    typeInto(page.field(220), " $"); // the "Balance" header
}

QString samplePageFile()
{
    return homePath() + QStringLiteral("/Documents/Currentpage.cbk");
}

void writeSamplePageFile()
{
    NamedFieldSet set;
    // Every key is written empty first, so the file lists all kFieldCount fields before the few
    // values below.
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), QString());
    set.write(RegisterGrid::keyName(1), QStringLiteral("500"));
    set.write(RegisterGrid::keyName(RegisterGrid::field(2, Column::Description)), QStringLiteral("Groceries"));
    set.write(RegisterGrid::keyName(RegisterGrid::field(2, Column::Payment)), QStringLiteral("42.10"));
    set.write(RegisterGrid::keyName(220), QStringLiteral("Balance"));
    QVERIFY(NamedFieldFile::save(set, samplePageFile()).ok());
}

} // namespace quillane::test
