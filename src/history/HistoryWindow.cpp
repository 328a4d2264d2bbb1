/*
 * Builds the history window: a filter bar over three tabs (transactions, totals, chart) and a
 * status bar with a summary and a progress bar. HistoryLoader reads the folder off the window's
 * thread and hands back ledgers through ledgerBuilt. changeLedger moves each one into m_ledger
 * while keeping the current row and scroll position. Filter edits and the not-cleared box go to
 * HistoryTableModel, whose selectionChanged drives rowsChanged. rowsChanged rewrites the summary
 * and marks both the totals and the chart stale, and showFigures recomputes only the one whose tab
 * is showing. Nothing here writes to the folder; only Export writes a file the user names.
 */
#include "history/HistoryWindow.h"

#include "common/AmountReading.h"
#include "common/AppInfo.h"
#include "common/MarkTints.h"
#include "common/MessageBoxes.h"
#include "chart/BalanceChart.h"
#include "history/HistoryChartData.h"
#include "export/DateOrderSetting.h"
#include "export/ExportRun.h"
#include "history/HistoryLoader.h"
#include "history/HistoryTableModel.h"
#include "history/HistoryTotalsModel.h"
#include "history/LocaleAmount.h"
#include "shell/CommonDialog.h"
#include "shell/SettingsFile.h"
#include "statements/ClearedMarks.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace quillane {
namespace {

// Settings key read by the constructor's restoreGeometry and written by closeEvent.
constexpr char kGeometryKey[] = "History/geometry";
// Label and pattern pairs separated by '|', for the save dialog. The format actually written comes
// from the chosen name's suffix through formatOfFile, not from the filter line picked.
constexpr char kExportFilter[] = "CSV for spreadsheets (*.csv)|*.csv|OFX for banking programs (*.ofx)|*.ofx|"
                                 "QIF (*.qif)|*.qif|Journal for hledger and ledger (*.journal)|*.journal";

// The suffix is compared without regard to case against each of the four formats' extensions. So
// "History.CSV" gives Csv, while "History.txt" or a name with no suffix gives nullopt, which
// exportShown turns into a warning.
std::optional<ExportFormat> formatOfFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Ofx, ExportFormat::Qif, ExportFormat::Journal}) {
        if (suffix.compare(exportFormatExtension(format), Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

// Shared setup for both tables: whole-row single selection, no editing, and Tab moving focus out
// of the table rather than from cell to cell. The view has no parent until a tab or layout takes
// it.
QTableView *createTable(QAbstractItemModel *model, const QString &objectName, const QString &accessibleName)
{
    auto *table = new QTableView;
    table->setObjectName(objectName);
    table->setAccessibleName(accessibleName);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Fixed row heights: the view never measures 31,000 rows.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one font line plus 6 pixels; a 16-pixel line gives 22-pixel rows.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

// A tab's page: what the tab shows, with the choice of how above it.
QWidget *tabWithChoice(QComboBox *choice, QWidget *content)
{
    // Parentless until addTab takes it. The content gets stretch 1, so the choice row stays at its
    // natural height.
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;
    top->addWidget(choice);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(content, 1);
    return tab;
}

// "$86.42" finds what "86.42" finds: the sign is how an amount is written,
// not a letter to look for in descriptions and check numbers.
QString searchText(const QString &typed)
{
    // Only text that reads as an amount loses its '$' signs. Anything else is passed on unchanged.
    return readAmount(typed).isReadable() ? QString(typed).remove(QLatin1Char('$')) : typed;
}

} // namespace

// m_ledger is declared before the model pointers, so it is built first and HistoryTableModel can
// take it in the initializer list.
HistoryWindow::HistoryWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
    , m_loader(new HistoryLoader(this))
    , m_table(new HistoryTableModel(m_ledger, this))
    , m_totals(new HistoryTotalsModel(this))
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("History"));
    CommonDialog1 = new CommonDialog(this);
    // Menus come first: readOptions reads mnuDayFirst, and the filter fields' textChanged handlers
    // call readOptions.
    createMenus();

    historyTable = createTable(m_table, QStringLiteral("historyTable"), QStringLiteral("Transactions"));
    // Widths from the font, not from the rows: measuring 31,000 rows is slow.
    QHeaderView *header = historyTable->horizontalHeader();
    const QFontMetrics metrics = historyTable->fontMetrics();
    const int padding = metrics.height();
    const QLocale locale;
    // 31 December has a two-digit day and month, the widest a short date gets. Each width adds one
    // font line height of padding.
    header->resizeSection(HistoryTableModel::Date,
                          metrics.horizontalAdvance(locale.toString(QDate(2026, 12, 31), QLocale::ShortFormat)) + padding);
    header->resizeSection(HistoryTableModel::Page, metrics.horizontalAdvance(QStringLiteral("OldPage100.cbk")) + padding);
    header->resizeSection(HistoryTableModel::Row, metrics.horizontalAdvance(QStringLiteral("Row")) + padding);
    header->resizeSection(HistoryTableModel::CheckNumber, metrics.horizontalAdvance(QStringLiteral("Check No.")) + padding);
    // The three money columns share one width, taken from a large sample amount in the same
    // localeAmount format as their cells.
    for (int column : {HistoryTableModel::Payment, HistoryTableModel::Deposit, HistoryTableModel::Balance})
        header->resizeSection(column, metrics.horizontalAdvance(localeAmount(Decimal::fromUnits(99999999, 2), locale)) + padding);
    // Description takes whatever width the fixed columns leave.
    header->setSectionResizeMode(HistoryTableModel::Description, QHeaderView::Stretch);
    // No sort at first: the pages' own order, row by row.
    historyTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator. With it set to -1 just above, that
    // first sort keeps the pages' order rather than sorting by column 0.
    historyTable->setSortingEnabled(true);
    connect(historyTable, &QTableView::activated, this, &HistoryWindow::rowActivated);

    historyTabs = new QTabWidget;
    historyTabs->setObjectName(QStringLiteral("historyTabs"));
    historyTabs->addTab(historyTable, QStringLiteral("&Transactions"));
    historyTabs->addTab(createTotalsTab(), QStringLiteral("&Monthly totals"));
    historyTabs->addTab(createChartTab(), QStringLiteral("C&hart"));
    // Opening a tab computes whatever went stale while it was hidden.
    connect(historyTabs, &QTabWidget::currentChanged, this, &HistoryWindow::showFigures);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(createFilterBar());
    layout->addWidget(historyTabs, 1);
    setCentralWidget(central);

    historySummary = new QLabel;
    historySummary->setObjectName(QStringLiteral("historySummary"));
    historyProgress = new QProgressBar;
    historyProgress->setObjectName(QStringLiteral("historyProgress"));
    historyProgress->setMaximumWidth(200);
    // Shown only while a folder is being read; openFolder shows it.
    historyProgress->hide();
    statusBar()->addWidget(historySummary, 1);
    statusBar()->addPermanentWidget(historyProgress);

    connect(m_loader, &HistoryLoader::ledgerBuilt, this, &HistoryWindow::ledgerBuilt);
    connect(m_loader, &HistoryLoader::loaded, this, &HistoryWindow::folderLoaded);
    // A change on disk reads the folder again, handing the current ledger to the loader instead of
    // clearing it first.
    connect(m_loader, &HistoryLoader::folderChanged, this, [this] { reload(false); });
    connect(m_table, &HistoryTableModel::selectionChanged, this, &HistoryWindow::rowsChanged);
    // A big folder is sorted where it is read, off the window's thread.
    connect(m_table, &HistoryTableModel::sortWanted, this, [this] {
        if (folder().isEmpty())
            m_table->ledgerChanged();
        else
            reload(false);
    });

    resize(1000, 650);
    // Runs after resize, so a stored geometry replaces the 1000 by 650 default. Missing or
    // unreadable data leaves that default in place.
    restoreGeometry(applicationSettings().value(QString::fromLatin1(kGeometryKey)).toByteArray());
    // Fills the summary at once with "No folder open."
    rowsChanged();
}

HistoryWindow::~HistoryWindow()
{
    // The ledger is a member and goes before the child widgets: nothing that
    // reads it may outlive it. The reading stops first.
    delete m_loader;
    // Both tables lose their models, and the chart loses its callback that captures this, so
    // nothing reaches m_ledger through them once it is gone.
    historyTable->setModel(nullptr);
    totalsTable->setModel(nullptr);
    balanceChart->setPointText({});
}

void HistoryWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuOpenFolder = file->addAction(QStringLiteral("&Open Folder…"), this, &HistoryWindow::chooseFolder);
    mnuOpenFolder->setShortcut(QKeySequence::Open);
    mnuExportShown = file->addAction(QStringLiteral("&Export…"), this, &HistoryWindow::exportShown);
    mnuReconcile = file->addAction(QStringLiteral("&Reconcile…"), this, [this] {
        // With no folder open, Reconcile does nothing.
        if (!folder().isEmpty())
            emit reconcileRequested(folder());
    });
    mnuReconcile->setObjectName(QStringLiteral("mnuReconcile"));
    file->addSeparator();
    // Closing goes through closeEvent, which keeps the window's size.
    mnuClose = file->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    mnuClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction *find = view->addAction(QStringLiteral("&Find"), this, [this] {
        historySearch->setFocus(Qt::ShortcutFocusReason);
        // Selecting the old text lets new typing replace it.
        historySearch->selectAll();
    });
    find->setShortcut(QKeySequence::Find);
    view->addSeparator();
    // The group makes the two date orders exclusive. A stored DayFirst checks Day First; any other
    // stored value checks Month First.
    m_dateOrder = new QActionGroup(this);
    mnuMonthFirst = view->addAction(QStringLiteral("Dates Read &Month First (3/4 = March 4)"));
    mnuDayFirst = view->addAction(QStringLiteral("Dates Read &Day First (3/4 = 3 April)"));
    for (QAction *action : {mnuMonthFirst, mnuDayFirst}) {
        action->setCheckable(true);
        m_dateOrder->addAction(action);
    }
    (storedDateOrder() == DateOrder::DayFirst ? mnuDayFirst : mnuMonthFirst)->setChecked(true);
    connect(m_dateOrder, &QActionGroup::triggered, this, [this] {
        // A choice that cannot be stored is still used for this window; the status bar says so for
        // 8 seconds.
        if (const QString error = storeDateOrder(readOptions().dateOrder); !error.isEmpty())
            statusBar()->showMessage(QStringLiteral("The date order will not be remembered: %1").arg(error), 8000);
        // Every date is read again under the new order, so the ledger is cleared and rebuilt.
        reload(true);
    });
}

QWidget *HistoryWindow::createFilterBar()
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each field gets a caption whose &-letter focuses it. Any edit reruns filterChanged, which
    // rebuilds the whole filter from all three fields. The stretch gives search three parts of the
    // width and each date one.
    const auto field = [&](const QString &label, const QString &name, const QString &placeholder, int stretch) {
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        edit->setClearButtonEnabled(true);
        auto *caption = new QLabel(label);
        caption->setBuddy(edit);
        layout->addWidget(caption);
        layout->addWidget(edit, stretch);
        connect(edit, &QLineEdit::textChanged, this, &HistoryWindow::filterChanged);
        return edit;
    };
    historySearch = field(QStringLiteral("&Search:"), QStringLiteral("historySearch"),
                          QStringLiteral("description, check number or amount"), 3);
    historyFrom = field(QStringLiteral("F&rom:"), QStringLiteral("historyFrom"), QStringLiteral("any date"), 1);
    historyTo = field(QStringLiteral("T&o:"), QStringLiteral("historyTo"), QStringLiteral("any date"), 1);
    historyNotCleared = new QCheckBox(QStringLiteral("&Not cleared yet"));
    historyNotCleared->setObjectName(QStringLiteral("historyNotCleared"));
    historyNotCleared->setAccessibleName(QStringLiteral("Only rows the bank has not confirmed"));
    layout->addWidget(historyNotCleared);
    // The checkbox goes straight to the model, apart from the text and date filter.
    connect(historyNotCleared, &QCheckBox::toggled, this, [this](bool on) { m_table->setNotClearedOnly(on); });
    return bar;
}

QWidget *HistoryWindow::createTotalsTab()
{
    totalsPeriod = new QComboBox;
    totalsPeriod->setObjectName(QStringLiteral("totalsPeriod"));
    totalsPeriod->setAccessibleName(QStringLiteral("Totals by"));
    totalsPeriod->addItem(QStringLiteral("By month"), int(TotalsPeriod::Month));
    totalsPeriod->addItem(QStringLiteral("By year"), int(TotalsPeriod::Year));
    // A new period goes through rowsChanged. That marks the totals stale, and because the totals
    // tab is the one showing, showFigures rebuilds them at once in the new period.
    connect(totalsPeriod, qOverload<int>(&QComboBox::currentIndexChanged), this, &HistoryWindow::rowsChanged);
    totalsTable = createTable(m_totals, QStringLiteral("totalsTable"),
                              QStringLiteral("Monthly totals (the balance chart as text)"));
    // The five totals columns share the width equally.
    totalsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return tabWithChoice(totalsPeriod, totalsTable);
}

QWidget *HistoryWindow::createChartTab()
{
    chartView = new QComboBox;
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setAccessibleName(QStringLiteral("Chart shows"));
    chartView->addItem(QStringLiteral("Balance over time"), int(BalanceChart::View::Balance));
    chartView->addItem(QStringLiteral("Paid out and in by month"), int(BalanceChart::View::MonthlyBars));
    balanceChart = new BalanceChart;
    connect(chartView, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { balanceChart->setView(BalanceChart::View(chartView->currentData().toInt())); });
    // The chart asks for a point's text by entry number; the destructor clears this callback.
    balanceChart->setPointText([this](int entry) { return transactionText(entry); });
    connect(balanceChart, &BalanceChart::pointActivated, this, &HistoryWindow::showEntry);
    return tabWithChoice(chartView, balanceChart);
}

QString HistoryWindow::folder() const
{
    return m_loader->folder();
}

bool HistoryWindow::isLoading() const
{
    return m_loader->isLoading();
}

PageReader::Options HistoryWindow::readOptions() const
{
    PageReader::Options options;
    // Only the date order is set here; every other option keeps its default.
    options.dateOrder = mnuDayFirst->isChecked() ? DateOrder::DayFirst : DateOrder::MonthFirst;
    return options;
}

void HistoryWindow::openFolder(const QString &folder)
{
    // The title uses the folder passed in.
    setWindowTitle(QStringLiteral("History - %1").arg(QDir::toNativeSeparators(folder)));
    m_loadError.clear();
    // The old rows go before reading starts, through changeLedger so the table is told of the
    // change.
    changeLedger([this] { m_ledger.clear(); });
    // An empty ledger as the start, so the whole folder is read.
    m_loader->loadLedger(folder, {}, readOptions(), m_table->sortWhereBuilt());
    // A 0..0 range shows a busy bar until the first ledgerBuilt gives a done-of-total range.
    historyProgress->setRange(0, 0);
    historyProgress->show();
    rowsChanged();
}

void HistoryWindow::reload(bool fromScratch)
{
    // With no folder there is nothing to read again.
    if (folder().isEmpty())
        return;
    if (fromScratch) {
        openFolder(folder());
        return;
    }
    // A follow-up read, handed the ledger already shown.
    m_loader->loadLedger(folder(), m_ledger, readOptions(), m_table->sortWhereBuilt());
}

void HistoryWindow::chooseFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Open Folder of Pages"), folder().isEmpty() ? CommonDialog::startFolder() : folder());
    if (!chosen.isEmpty())
        openFolder(chosen);
}

void HistoryWindow::ledgerBuilt(const std::shared_ptr<HistoryLedger> &ledger, int done, int total)
{
    // For example, 12 of 40 fills the bar three tenths of the way.
    historyProgress->setRange(0, total);
    historyProgress->setValue(done);
    // The built ledger is moved out of the shared object into m_ledger inside changeLedger, so the
    // model is told and the user's place is kept.
    changeLedger([&] { m_ledger = std::move(*ledger); });
}

void HistoryWindow::folderLoaded(const FolderScan &scan)
{
    historyProgress->hide();
    // The scan's error, empty or not, replaces any earlier one.
    m_loadError = scan.error;
    readClearedMarks();
    // Sent after the cleared marks are in place.
    emit folderRead();
}

void HistoryWindow::readClearedMarks()
{
    QString error;
    const QVector<Reconciliation> reconciliations = ReconciliationRecord::load(folder(), &error);
    m_table->setClearedMarks(ClearedMarks(reconciliations));
    // A reconciliation error is shown only when no load error is already there. rowsChanged runs
    // so the summary shows it.
    if (!error.isEmpty() && m_loadError.isEmpty()) {
        m_loadError = error;
        rowsChanged();
    }
}

void HistoryWindow::changeLedger(const std::function<void()> &change)
{
    // The row the user is on, and how far the table is scrolled, outlive
    // the rows being read again.
    const QModelIndex current = historyTable->currentIndex();
    QString file;
    int row = -1;
    if (current.isValid()) {
        const int entry = m_table->entryAt(current.row());
        file = m_ledger.pageOf(entry).filePath;
        row = m_ledger.rowOf(entry);
    }
    const int scrolled = historyTable->verticalScrollBar()->value();
    // The column is kept as well; with no current cell the restored row starts at column 0.
    const int column = current.isValid() ? current.column() : 0;
    m_table->ledgerChanged(change);
    if (row >= 0) {
        const int entry = m_ledger.findEntry(file, row);
        // If the row is gone, or the filter now hides it, no current row is set. The scroll
        // position is still restored.
        const int shownRow = entry < 0 ? -1 : m_table->rowOfEntry(entry);
        if (shownRow >= 0)
            historyTable->setCurrentIndex(m_table->index(shownRow, column));
    }
    historyTable->verticalScrollBar()->setValue(scrolled);
}

QDate HistoryWindow::rangeDate(QLineEdit *field, bool *ok) const
{
    const DateReading reading = readDate(field->text(), readOptions().dateOrder);
    *ok = reading.isBlank() || reading.isReadable();
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, *ok ? QApplication::palette(field).color(QPalette::Base) : QColor(marktint::kUnreadable));
    field->setPalette(palette);
    field->setToolTip(*ok ? QString() : QStringLiteral("Not used: %1").arg(reading.reason));
    // The date is returned whether or not the text was read.
    return reading.date;
}

void HistoryWindow::filterChanged()
{
    HistoryFilter filter;
    // All three fields are read on every edit of any one, and both date fields are repainted each
    // time.
    filter.text = searchText(historySearch->text());
    bool fromOk = true;
    bool toOk = true;
    filter.from = rangeDate(historyFrom, &fromOk);
    filter.to = rangeDate(historyTo, &toOk);
    m_table->setFilter(filter);
}

// The summary shows the first that applies: a load error, no folder, an empty folder, then the
// counts. For example, "120 of 3,400 transactions shown; paid out 1,250.00, paid in 900.00, net
// -350.00; 2 warnings".
void HistoryWindow::rowsChanged()
{
    const HistorySelection &selection = m_table->selection();
    const QLocale locale;
    QString summary;
    if (!m_loadError.isEmpty()) {
        summary = m_loadError;
    } else if (folder().isEmpty()) {
        summary = QStringLiteral("No folder open.");
    } else if (m_ledger.pageCount() == 0 && !isLoading()) {
        summary = QStringLiteral("No page files (*.cbk) in this folder.");
    } else {
        summary = QStringLiteral("%1 of %2 transactions shown; paid out %3, paid in %4, net %5")
                      .arg(locale.toString(selection.transactionCount), locale.toString(m_ledger.transactionCount()),
                           localeAmount(selection.paidOut, locale), localeAmount(selection.paidIn, locale),
                           localeAmount(selection.net(), locale));
        if (selection.warningCount > 0)
            summary += selection.warningCount == 1 ? QStringLiteral("; 1 warning")
                                                   : QStringLiteral("; %1 warnings").arg(selection.warningCount);
    }
    historySummary->setText(summary);
    // Both figures follow the rows shown. Each is marked stale and rebuilt only when its tab is in
    // view.
    m_totalsStale = true;
    m_chartStale = true;
    showFigures();
}

void HistoryWindow::showFigures()
{
    // The totals and the chart are each worked out when in view, not on
    // every keystroke typed over another tab.
    const QWidget *shown = historyTabs->currentWidget();
    const HistorySelection &selection = m_table->selection();
    // A tab is showing when its page contains the view. On the Transactions tab neither branch
    // runs and both flags stay set. Only one tab shows at a time, so else-if loses nothing.
    if (m_totalsStale && shown->isAncestorOf(totalsTable)) {
        m_totalsStale = false;
        const auto period = TotalsPeriod(totalsPeriod->currentData().toInt());
        m_totals->setTotals(m_ledger.totals(selection, period), period);
    } else if (m_chartStale && shown->isAncestorOf(balanceChart)) {
        m_chartStale = false;
        // The chart always uses monthly totals, whatever the totals tab's period.
        balanceChart->setData(chartDataOf(m_ledger, selection, m_ledger.totals(selection, TotalsPeriod::Month)));
    }
}

QString HistoryWindow::transactionText(int entry) const
{
    // An entry with no transaction gives empty text.
    const RegisterTransaction *t = m_ledger.transaction(entry);
    if (!t)
        return QString();
    const QLocale locale;
    // A row with a payment reads "paid"; any other reads "deposit", with zero when it has no
    // deposit.
    const QString amount = t->payment ? QStringLiteral("paid %1").arg(localeAmount(*t->payment, locale))
                                      : QStringLiteral("deposit %1").arg(localeAmount(t->deposit.value_or(Decimal()), locale));
    // The chained arg calls fill %1 and %2, then %3 with the row, then %4 to %6.
    return QStringLiteral("%1, %2 row %3: %4, %5, balance %6")
        .arg(locale.toString(t->date, QLocale::ShortFormat), m_ledger.pageOf(entry).page.name)
        .arg(t->row)
        .arg(t->description.isEmpty() ? QStringLiteral("(no description)") : t->description, amount,
             localeAmount(t->balance, locale));
}

void HistoryWindow::rowActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The table row is mapped to an entry, because sorting and filtering reorder the rows.
    const int entry = m_table->entryAt(index.row());
    const FolderPage &page = m_ledger.pageOf(entry);
    // Entries whose page is not a page file open nothing.
    if (!page.isPage)
        return;
    emit openPageRequested(page.filePath, m_ledger.rowOf(entry));
}

void HistoryWindow::showEntry(int entry)
{
    const int row = m_table->rowOfEntry(entry);
    // A point whose entry the filter hides does nothing.
    if (row < 0)
        return;
    // The Description cell is made current and centred, and the point's text stays in the status
    // bar for 8 seconds.
    historyTable->setCurrentIndex(m_table->index(row, HistoryTableModel::Description));
    historyTable->scrollTo(historyTable->currentIndex(), QAbstractItemView::PositionAtCenter);
    statusBar()->showMessage(transactionText(entry), 8000);
}

void HistoryWindow::exportShown()
{
    const HistorySelection &selection = m_table->selection();
    // Nothing shown means no dialog opens at all.
    if (selection.transactionCount == 0) {
        showMessage(this, QStringLiteral("There are no transactions shown to export."), windowTitle(),
                    QMessageBox::Information);
        return;
    }
    CommonDialog1->DialogTitle = QStringLiteral("Export What Is Shown");
    CommonDialog1->Filter = QString::fromLatin1(kExportFilter);
    // The default name is a .csv name, so accepting it writes CSV.
    CommonDialog1->FileName = QStringLiteral("History.csv");
    if (!CommonDialog1->ShowSave())
        return;
    const QString fileName = CommonDialog1->FileName;
    const std::optional<ExportFormat> format = formatOfFile(fileName);
    if (!format) {
        showMessage(this,
                    QStringLiteral("Nothing was exported: \"%1\" does not end in .csv, .ofx, .qif or .journal, "
                                   "which says which format to write.")
                        .arg(QFileInfo(fileName).fileName()),
                    windowTitle(), QMessageBox::Warning);
        return;
    }
    // The table's cleared marks are copied. ExportRun passes each page to marks.mark before
    // writing it.
    const ClearedMarks marks = m_table->clearedMarks();
    const QString error = ExportRun::writePagesFile(m_ledger.shownPages(selection), *format, fileName, readOptions(),
                                                    [&marks](PageTransactions &page) { marks.mark(page); });
    if (!error.isEmpty()) {
        showMessage(this, QStringLiteral("Nothing was exported: %1").arg(error), windowTitle(), QMessageBox::Warning);
        return;
    }
    // The count is the rows shown, formatted in the locale.
    statusBar()->showMessage(QStringLiteral("%1 transactions exported to %2")
                                 .arg(QLocale().toString(selection.transactionCount), QDir::toNativeSeparators(fileName)),
                             8000);
}

void HistoryWindow::closeEvent(QCloseEvent *event)
{
    // Nowhere to say so as the window closes: a size not kept is only a size.
    storeSetting(QString::fromLatin1(kGeometryKey), saveGeometry());
    QMainWindow::closeEvent(event);
}

} // namespace quillane
