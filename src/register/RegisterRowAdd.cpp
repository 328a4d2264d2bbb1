/*
 * Adds a row of data to the register page, and can undo those additions one at a time. add writes
 * into the row after the last row holding typed text and pushes what that row's cells held before
 * onto m_added. undo pops the newest entry and writes the old texts back. An edit by the user, an
 * open or save, or a clear empties the stack; m_writing keeps the object's own writes from doing
 * the same. While the stack holds entries, the undo key on the page or any field is taken for
 * undo.
 */
#include "register/RegisterRowAdd.h"

#include "fieldfile/RegisterGrid.h"
#include "register/RegisterEntryAids.h"
#include "register/UndoKeyCatch.h"
#include "register/frmCheck2.h"

#include <QLocale>

namespace quillane {
namespace {

using Column = RegisterGrid::Column;

// The cells a row is typed into, in typing order.
constexpr Column kTyped[] = {Column::CheckNo, Column::Date, Column::Description, Column::Payment, Column::Deposit};

} // namespace

// The object is parented to the page, and of() finds it again by object name, so each page gets
// one.
RegisterRowAdd::RegisterRowAdd(frmCheck2 &page)
    : QObject(&page)
    , m_page(page)
{
    setObjectName(QStringLiteral("RegisterRowAdd"));
    // A field takes Ctrl+Z for its own undo before any shortcut sees it.
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        page.field(field)->installEventFilter(this);
    page.installEventFilter(this);
    // The object's own writes happen while m_writing is set, so only an edit from elsewhere drops
    // the undo history.
    connect(&page, &frmCheck2::fieldEdited, this, [this] {
        if (!m_writing)
            m_added.clear();
    });
    connect(&page, &frmCheck2::fileOpenedOrSaved, this, [this] { m_added.clear(); });
    connect(&page, &frmCheck2::pageAboutToBeCleared, this, [this] { m_added.clear(); });
}

RegisterRowAdd &RegisterRowAdd::of(frmCheck2 &page)
{
    if (auto *existing = page.findChild<RegisterRowAdd *>(QStringLiteral("RegisterRowAdd"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new RegisterRowAdd(page);
}

// Only the typed columns count, not Sign or Balance. Gaps are not filled: if row 5 has text and
// row 4 is blank, the result is 6. The result is 0 when the last row is in use.
int RegisterRowAdd::nextFreeRow() const
{
    int lastUsed = 0;
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row)
        for (Column column : kTyped)
            if (!m_page.fieldText(row, column).trimmed().isEmpty())
                lastUsed = row;
    return lastUsed < RegisterGrid::kRowCount ? lastUsed + 1 : 0;
}

int RegisterRowAdd::add(const Row &row)
{
    const int number = nextFreeRow();
    if (number == 0)
        return 0;
    // The old texts are collected in kTyped order, which is the order enter() writes them back.
    Added added {number, {}};
    for (Column column : kTyped)
        added.before.append(m_page.fieldText(number, column));
    const QLocale locale;
    // A negative amount goes to Payment as its negation, kept as is if the negation does not fit.
    // Zero or a positive amount goes to Deposit. For example, -12.5 fills Payment and leaves
    // Deposit empty.
    const bool out = row.amount < Decimal();
    const QString money = (out ? row.amount.negated().value_or(row.amount) : row.amount).toString(2);
    enter(number, {row.checkNumber, locale.toString(row.date, RegisterEntryAids::numericDateFormat(locale)),
                   row.description, out ? money : QString(), out ? QString() : money});
    m_added.append(added);
    emit rowAdded(number);
    return number;
}

int RegisterRowAdd::undo()
{
    // With nothing to undo, it returns 0 and changes nothing.
    if (m_added.isEmpty())
        return 0;
    const Added added = m_added.takeLast();
    enter(added.row, added.before);
    emit rowRemoved(added.row);
    return added.row;
}

void RegisterRowAdd::enter(int row, const QStringList &texts)
{
    // m_writing is held for the whole loop, so a fieldEdited signal raised meanwhile leaves
    // m_added alone. Fields that already hold the text are skipped.
    m_writing = true;
    for (int k = 0; k < texts.size(); ++k) {
        const int field = RegisterGrid::field(row, kTyped[k]);
        if (m_page.fieldText(field) != texts.at(k))
            m_page.enterFieldText(field, texts.at(k));
    }
    m_writing = false;
}

bool RegisterRowAdd::eventFilter(QObject *, QEvent *event)
{
    // The undo key is consumed only while there is an addition to undo; otherwise the event passes
    // on to the field's own undo.
    return !(m_added.isEmpty()) && catchUndoKey(event, [this] { undo(); });
}

} // namespace quillane
