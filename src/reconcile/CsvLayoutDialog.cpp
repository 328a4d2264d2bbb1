/*
 * Lets the user define how a bank's CSV statement is read, working from the head of the file, and
 * saves the result as a named layout. The controls are the only state: layout() reads them into a
 * CsvLayout each time, and refresh() runs that layout over the head to fill the preview and the
 * warning and to enable Save. fillColumnChoices() relabels the column lists from the same head.
 * While code sets the controls, m_filling holds back the refresh their signals would start. Save
 * checks for a name clash, records the file's shape, stores the layout in the settings file, emits
 * saved and closes.
 */
#include "reconcile/CsvLayoutDialog.h"

#include "reconcile/CsvPreviewModel.h"
#include "shell/SettingsFile.h"
#include "statements/CsvLayoutGuess.h"
#include "statements/CsvLayoutStore.h"
#include "statements/CsvStatementReader.h"
#include "statements/StatementFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace quillane {
namespace {

// Row count asked of the preview; the count of unreadable rows in refresh is out of the rows it
// returns.
constexpr int kPreviewRows = 10;
constexpr int kShapeRows = 20; // rows looked at for the number of columns
// Colour of the warning line when something keeps the layout from reading.
const QColor kProblemRed(0xC0, 0x00, 0x00);

QComboBox *makeChoice(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *choice = new QComboBox(parent);
    choice->setObjectName(name);
    choice->setAccessibleName(accessible);
    return choice;
}

// -1 stands for no column: either the (none) entry or an empty choice, as in a list not yet
// filled.
int chosenColumn(const QComboBox *choice)
{
    return choice->currentIndex() < 0 ? -1 : choice->currentData().toInt();
}

// A column the list lacks, say 7 in a five-column file, falls back to entry 0, which is (none).
void chooseColumn(QComboBox *choice, int column)
{
    const int at = choice->findData(column);
    choice->setCurrentIndex(at < 0 ? 0 : at);
}

// "Comma" and so on, in the order of the delimiter choice.
constexpr char kDelimiters[] = {',', ';', '\t'};

} // namespace

// Order matters: the controls must exist before setFields fills them, and refresh must run here
// because setFields holds back the signals.
CsvLayoutDialog::CsvLayoutDialog(const QString &fileName, const QByteArray &head, const CsvLayout &start,
                                 QWidget *parent)
    : QDialog(parent)
    , m_head(head)
    , m_startName(start.name)
    , m_model(new CsvPreviewModel(this))
{
    setObjectName(QStringLiteral("CsvLayoutDialog"));
    setWindowTitle(QStringLiteral("CSV layout for %1").arg(QFileInfo(fileName).fileName()));
    setAccessibleName(windowTitle());
    buildControls(fileName);
    setFields(start);
    refresh();
}

// On failure, error is written to, so it must not be null; an empty head is returned.
QByteArray CsvLayoutDialog::headOf(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = statementError(path, 0, QStringLiteral("the file cannot be opened (%1)").arg(file.errorString()));
        return {};
    }
    return file.read(kCsvHeadBytes + 1); // one byte more tells a cut head from a short file
}

void CsvLayoutDialog::buildControls(const QString &fileName)
{
    csvLayoutName = new QLineEdit(this);
    csvLayoutName->setObjectName(QStringLiteral("csvLayoutName"));
    csvLayoutName->setAccessibleName(QStringLiteral("Layout name (the bank)"));
    csvLayoutDelimiter = makeChoice(this, QStringLiteral("csvLayoutDelimiter"), QStringLiteral("Delimiter"));
    // Entry order matches kDelimiters, which layout() indexes by position.
    csvLayoutDelimiter->addItems({QStringLiteral("Comma"), QStringLiteral("Semicolon"), QStringLiteral("Tab")});
    csvLayoutSkip = new QSpinBox(this);
    csvLayoutSkip->setObjectName(QStringLiteral("csvLayoutSkip"));
    csvLayoutSkip->setAccessibleName(QStringLiteral("Lines to skip before the table"));
    csvLayoutSkip->setRange(0, 999);
    csvLayoutHeader = new QCheckBox(QStringLiteral("The first row of the table names the columns (&header)"), this);
    csvLayoutHeader->setObjectName(QStringLiteral("csvLayoutHeader"));
    csvLayoutHeader->setAccessibleName(QStringLiteral("The first row of the table names the columns"));
    csvLayoutAmountKind = makeChoice(this, QStringLiteral("csvLayoutAmountKind"), QStringLiteral("How amounts are written"));
    csvLayoutAmountKind->addItems({QStringLiteral("One amount column (money out negative)"),
                                   QStringLiteral("A debit column and a credit column")});
    csvLayoutDate = makeChoice(this, QStringLiteral("csvLayoutDate"), QStringLiteral("Date column"));
    csvLayoutDescription = makeChoice(this, QStringLiteral("csvLayoutDescription"), QStringLiteral("Description column"));
    csvLayoutMemo = makeChoice(this, QStringLiteral("csvLayoutMemo"), QStringLiteral("Memo column"));
    csvLayoutAmount = makeChoice(this, QStringLiteral("csvLayoutAmount"), QStringLiteral("Amount column"));
    csvLayoutDebit = makeChoice(this, QStringLiteral("csvLayoutDebit"), QStringLiteral("Debit column (money out)"));
    csvLayoutCredit = makeChoice(this, QStringLiteral("csvLayoutCredit"), QStringLiteral("Credit column (money in)"));
    csvLayoutCheck = makeChoice(this, QStringLiteral("csvLayoutCheck"), QStringLiteral("Check number column"));
    csvLayoutBalance = makeChoice(this, QStringLiteral("csvLayoutBalance"), QStringLiteral("Balance column"));
    csvLayoutDateOrder = makeChoice(this, QStringLiteral("csvLayoutDateOrder"), QStringLiteral("Date order"));
    // Each entry carries its DateOrder as an int, which layout() reads back and setFields looks
    // up.
    csvLayoutDateOrder->addItem(QStringLiteral("Month first (03/31/2026)"), int(DateOrder::MonthFirst));
    csvLayoutDateOrder->addItem(QStringLiteral("Day first (31/03/2026)"), int(DateOrder::DayFirst));
    csvLayoutDecimalComma = new QCheckBox(QStringLiteral("Decimal co&mma (1.234,56)"), this);
    csvLayoutDecimalComma->setObjectName(QStringLiteral("csvLayoutDecimalComma"));
    csvLayoutDecimalComma->setAccessibleName(QStringLiteral("Decimal comma"));

    csvLayoutPreview = new QTableView(this);
    csvLayoutPreview->setObjectName(QStringLiteral("csvLayoutPreview"));
    csvLayoutPreview->setAccessibleName(QStringLiteral("The first rows as they will be read"));
    csvLayoutPreview->setModel(m_model);
    csvLayoutPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    csvLayoutPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    csvLayoutPreview->verticalHeader()->hide();
    csvLayoutPreview->horizontalHeader()->setStretchLastSection(true);
    csvLayoutMessage = new QLabel(this);
    csvLayoutMessage->setObjectName(QStringLiteral("csvLayoutMessage"));
    csvLayoutMessage->setAccessibleName(QStringLiteral("What keeps the layout from reading"));
    csvLayoutMessage->setWordWrap(true);
    csvLayoutSave = new QPushButton(QStringLiteral("&Save layout"), this);
    csvLayoutSave->setObjectName(QStringLiteral("csvLayoutSave"));
    csvLayoutSave->setAccessibleName(QStringLiteral("Save the layout and read the statement with it"));
    // Enter saves; Cancel is kept from becoming the default button when it has focus.
    csvLayoutSave->setDefault(true);
    csvLayoutCancel = new QPushButton(QStringLiteral("Cancel"), this);
    csvLayoutCancel->setObjectName(QStringLiteral("csvLayoutCancel"));
    csvLayoutCancel->setAccessibleName(QStringLiteral("Cancel: save nothing"));
    csvLayoutCancel->setAutoDefault(false);

    auto *fileForm = new QFormLayout;
    fileForm->addRow(QStringLiteral("Layout &name:"), csvLayoutName);
    fileForm->addRow(QStringLiteral("&Delimiter:"), csvLayoutDelimiter);
    fileForm->addRow(QStringLiteral("&Lines to skip:"), csvLayoutSkip);
    fileForm->addRow(csvLayoutHeader);
    fileForm->addRow(QStringLiteral("Date &order:"), csvLayoutDateOrder);
    fileForm->addRow(csvLayoutDecimalComma);
    auto *columnForm = new QFormLayout;
    columnForm->addRow(QStringLiteral("Da&te:"), csvLayoutDate);
    columnForm->addRow(QStringLiteral("Desc&ription:"), csvLayoutDescription);
    columnForm->addRow(QStringLiteral("M&emo:"), csvLayoutMemo);
    columnForm->addRow(QStringLiteral("Amo&unts:"), csvLayoutAmountKind);
    columnForm->addRow(QStringLiteral("&Amount:"), csvLayoutAmount);
    columnForm->addRow(QStringLiteral("De&bit:"), csvLayoutDebit);
    columnForm->addRow(QStringLiteral("&Credit:"), csvLayoutCredit);
    columnForm->addRow(QStringLiteral("Chec&k no.:"), csvLayoutCheck);
    columnForm->addRow(QStringLiteral("Runnin&g balance:"), csvLayoutBalance);
    auto *forms = new QHBoxLayout;
    forms->addLayout(fileForm, 1);
    forms->addLayout(columnForm, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(csvLayoutSave);
    buttons->addWidget(csvLayoutCancel);
    auto *main = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("How %1 reads; the first rows below show what will be read.")
                                 .arg(QFileInfo(fileName).fileName()),
                             this);
    title->setWordWrap(true);
    main->addWidget(title);
    main->addLayout(forms);
    main->addWidget(csvLayoutPreview, 1);
    main->addWidget(csvLayoutMessage);
    main->addLayout(buttons);
    resize(860, 560);

    // Edits that don't change the table's shape only need a new preview.
    const auto changed = [this] {
        if (!m_filling)
            refresh();
    };
    // Delimiter, skip and header change the columns and their labels, so the choices are rebuilt
    // before the preview.
    const auto shapeChanged = [this] {
        if (m_filling)
            return;
        fillColumnChoices();
        refresh();
    };
    connect(csvLayoutDelimiter, &QComboBox::currentIndexChanged, this, shapeChanged);
    connect(csvLayoutSkip, &QSpinBox::valueChanged, this, shapeChanged);
    connect(csvLayoutHeader, &QCheckBox::toggled, this, shapeChanged);
    connect(csvLayoutAmountKind, &QComboBox::currentIndexChanged, this, changed);
    for (QComboBox *choice : columnChoices())
        connect(choice, &QComboBox::currentIndexChanged, this, changed);
    connect(csvLayoutDateOrder, &QComboBox::currentIndexChanged, this, changed);
    connect(csvLayoutDecimalComma, &QCheckBox::toggled, this, changed);
    connect(csvLayoutName, &QLineEdit::textChanged, this, changed);
    connect(csvLayoutSave, &QPushButton::clicked, this, &CsvLayoutDialog::save);
    connect(csvLayoutCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QList<QComboBox *> CsvLayoutDialog::columnChoices() const
{
    return {csvLayoutDate,  csvLayoutDescription, csvLayoutMemo,  csvLayoutAmount,
            csvLayoutDebit, csvLayoutCredit,      csvLayoutCheck, csvLayoutBalance};
}

void CsvLayoutDialog::setFields(const CsvLayout &layout)
{
    // Signals from the fields set here would refresh with a half-set layout, so they are held
    // back.
    m_filling = true;
    csvLayoutName->setText(layout.name);
    // Any delimiter other than semicolon or tab shows as Comma.
    csvLayoutDelimiter->setCurrentIndex(layout.delimiter == ';' ? 1 : layout.delimiter == '\t' ? 2 : 0);
    csvLayoutSkip->setValue(layout.skipLines);
    csvLayoutHeader->setChecked(layout.hasHeader);
    csvLayoutDateOrder->setCurrentIndex(csvLayoutDateOrder->findData(int(layout.dateOrder)));
    csvLayoutDecimalComma->setChecked(layout.decimalComma);
    // Debit and credit are chosen only when there is no amount column and at least one of the two
    // is set.
    const bool debitCredit = layout.amountColumn < 0 && (layout.debitColumn >= 0 || layout.creditColumn >= 0);
    csvLayoutAmountKind->setCurrentIndex(debitCredit ? 1 : 0);
    m_filling = false;
    // Rebuilt from the delimiter, skip and header just set, so the saved columns below can be
    // found in them.
    fillColumnChoices();
    m_filling = true;
    chooseColumn(csvLayoutDate, layout.dateColumn);
    chooseColumn(csvLayoutDescription, layout.descriptionColumn);
    chooseColumn(csvLayoutMemo, layout.memoColumn);
    chooseColumn(csvLayoutAmount, layout.amountColumn);
    chooseColumn(csvLayoutDebit, layout.debitColumn);
    chooseColumn(csvLayoutCredit, layout.creditColumn);
    chooseColumn(csvLayoutCheck, layout.checkNumberColumn);
    chooseColumn(csvLayoutBalance, layout.balanceColumn);
    m_filling = false;
}

void CsvLayoutDialog::fillColumnChoices()
{
    // Reads the controls, so the delimiter, skip and header shown now decide the columns.
    const CsvLayout now = layout();
    const CsvTable table = CsvTable::parseHead(m_head, now.delimiter, kCsvHeadBytes);
    CsvLayout noHeader = now;
    // With the header off, the first data row is the header line itself when there is one, so its
    // cells can label the choices.
    noHeader.hasHeader = false;
    const qsizetype first = firstDataRow(table, noHeader);
    qsizetype columns = 0;
    // The widest of up to 20 rows from there sets the count: rows of 5, 6 and 5 cells give six
    // columns.
    for (qsizetype r = first; r < table.rows.size() && r < first + kShapeRows; ++r)
        columns = std::max(columns, table.rows[r].cells.size());
    // With no row from first on, columns stays 0 and each list holds only (none).
    const QStringList firstCells = first < table.rows.size() ? table.rows[first].cells : QStringList();

    m_filling = true;
    for (QComboBox *choice : columnChoices()) {
        // The current pick survives the rebuild; if its column is gone, it falls back to (none).
        const int chosen = chosenColumn(choice);
        choice->clear();
        choice->addItem(QStringLiteral("(none)"), -1);
        for (int column = 0; column < columns; ++column) {
            const QString cell = column < firstCells.size() ? firstCells.at(column).simplified() : QString();
            // With a header the cell names the column, as in "Column 2: Amount"; otherwise it is a
            // sample value, as in "Column 2 (12.50)".
            const QString text = cell.isEmpty() ? QStringLiteral("Column %1").arg(column + 1)
                : now.hasHeader                  ? QStringLiteral("Column %1: %2").arg(column + 1).arg(cell)
                                                 : QStringLiteral("Column %1 (%2)").arg(column + 1).arg(cell);
            choice->addItem(text, column);
        }
        chooseColumn(choice, chosen);
    }
    m_filling = false;
}

CsvLayout CsvLayoutDialog::layout() const
{
    CsvLayout layout;
    layout.name = csvLayoutName->text().trimmed();
    // An index outside 0 to 2, such as -1 for no entry, is clamped into the table.
    layout.delimiter = kDelimiters[std::clamp(csvLayoutDelimiter->currentIndex(), 0, 2)];
    layout.skipLines = csvLayoutSkip->value();
    layout.hasHeader = csvLayoutHeader->isChecked();
    layout.dateColumn = chosenColumn(csvLayoutDate);
    layout.descriptionColumn = chosenColumn(csvLayoutDescription);
    layout.memoColumn = chosenColumn(csvLayoutMemo);
    // Only the columns of the chosen amount kind are read; the others keep CsvLayout's defaults.
    if (csvLayoutAmountKind->currentIndex() == 0) {
        layout.amountColumn = chosenColumn(csvLayoutAmount);
    } else {
        layout.debitColumn = chosenColumn(csvLayoutDebit);
        layout.creditColumn = chosenColumn(csvLayoutCredit);
    }
    layout.checkNumberColumn = chosenColumn(csvLayoutCheck);
    layout.balanceColumn = chosenColumn(csvLayoutBalance);
    layout.dateOrder = DateOrder(csvLayoutDateOrder->currentData().toInt());
    layout.decimalComma = csvLayoutDecimalComma->isChecked();
    return layout;
}

void CsvLayoutDialog::refresh()
{
    // Choices of the kind not in use are disabled, though they keep their picks.
    const bool separate = csvLayoutAmountKind->currentIndex() == 1;
    csvLayoutAmount->setEnabled(!separate);
    csvLayoutDebit->setEnabled(separate);
    csvLayoutCredit->setEnabled(separate);

    const CsvLayout now = layout();
    // The preview runs the reader over the head held in memory only.
    m_model->setPreview(CsvStatementReader::preview(m_head, now, kPreviewRows));
    csvLayoutPreview->resizeColumnsToContents();
    const CsvPreview &preview = m_model->preview();
    QString message = preview.error;
    // No error but no rows means the skipped lines used up the head.
    if (message.isEmpty() && preview.rows.isEmpty())
        message = QStringLiteral("no row of the table is left past the lines skipped");
    if (message.isEmpty()) {
        // Each preview row that fails to read counts; e.g. 3 out of 10 gives "3 of the first 10
        // rows do not read".
        const auto unread = std::count_if(preview.rows.cbegin(), preview.rows.cend(),
                                          [](const CsvPreviewRow &row) { return !row.reads(); });
        if (unread > 0)
            message = QStringLiteral("%1 of the first %2 rows do not read; the statement will not read "
                                     "until every row does")
                          .arg(unread)
                          .arg(preview.rows.size());
    }
    csvLayoutMessage->setText(message.isEmpty() ? QString() : QStringLiteral("⚠ ") + message);
    // The dialog's own palette is taken each time, so the colour goes back to normal once the
    // message clears.
    QPalette shown = palette();
    if (!message.isEmpty())
        shown.setColor(QPalette::WindowText, kProblemRed);
    csvLayoutMessage->setPalette(shown);
    // Save needs a name and no problem in the layout itself; rows that fail in the preview do not
    // block it.
    csvLayoutSave->setEnabled(now.problem().isEmpty() && !now.name.isEmpty());
}

void CsvLayoutDialog::save()
{
    CsvLayout layout = this->layout();
    // The same rule as the Save button, checked again here.
    if (layout.name.isEmpty() || !layout.problem().isEmpty())
        return;
    QSettings settings = applicationSettings();
    // Only a name other than the one the dialog opened with asks before replacing; saving under
    // the starting name replaces silently.
    if (layout.name != m_startName && CsvLayoutStore(settings).layout(layout.name)
        && QMessageBox::question(this, windowTitle(),
                                 QStringLiteral("A layout named \"%1\" is saved already. Replace it?").arg(layout.name))
            != QMessageBox::Yes)
        return;
    // The shape of this file under the final layout is stored with it.
    layout.fileShape = csvFileShape(m_head, layout);
    const SettingSave stored = storeSettings([&](QSettings &into) { CsvLayoutStore(into).save(layout); });
    // A non-empty reason means the write failed; the dialog stays open and nothing is emitted.
    if (!stored.reason.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The layout could not be saved in %1: %2")
                                 .arg(QDir::toNativeSeparators(stored.fileName), stored.reason));
        return;
    }
    // Receivers get the layout as stored, shape included, before the dialog closes.
    emit saved(layout);
    accept();
}

} // namespace quillane
