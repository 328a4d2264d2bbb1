#pragma once

#include "history/HistoryLedger.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QTableView;

namespace quillane {

class BalanceChart;
class CommonDialog;
class HistoryLoader;
class HistoryTableModel;
class HistoryTotalsModel;

// Every page of a folder in one window: the transactions in a table with
// search and a date range, monthly and yearly totals, a balance chart, and
// the chain of pages checked. It only reads: no file is changed here. The
// pages are read on a worker and the window follows the folder as files in
// it are saved.
class HistoryWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HistoryWindow(QWidget *parent = nullptr);
    ~HistoryWindow() override;

    void openFolder(const QString &folder);
    QString folder() const;
    const HistoryLedger &ledger() const { return m_ledger; }
    HistoryTableModel *tableModel() const { return m_table; }
    HistoryTotalsModel *totalsModel() const { return m_totals; }
    bool isLoading() const;

    QAction *mnuOpenFolder;
    QAction *mnuExportShown;
    QAction *mnuReconcile;
    QAction *mnuClose;
    QAction *mnuMonthFirst;
    QAction *mnuDayFirst;
    QLineEdit *historySearch;
    QLineEdit *historyFrom;
    QLineEdit *historyTo;
    QCheckBox *historyNotCleared;
    QTabWidget *historyTabs;
    QTableView *historyTable;
    QComboBox *totalsPeriod;
    QTableView *totalsTable;
    QComboBox *chartView;
    BalanceChart *balanceChart;
    QLabel *historySummary;
    QProgressBar *historyProgress;
    CommonDialog *CommonDialog1;

signals:
    // Double-click or Enter on a row: that page, at that row (0: none).
    void openPageRequested(const QString &filePath, int row);
    // The folder has been read in full (also after each change that was followed).
    void folderRead();
    // File > Reconcile…: the folder shown against a bank statement.
    void reconcileRequested(const QString &folder);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    QWidget *createFilterBar();
    QWidget *createTotalsTab();
    QWidget *createChartTab();
    void chooseFolder();
    void exportShown();
    void reload(bool fromScratch);
    void ledgerBuilt(const std::shared_ptr<HistoryLedger> &ledger, int done, int total);
    void folderLoaded(const FolderScan &scan);
    // The folder's reconciliations, for the Cleared column.
    void readClearedMarks();
    // Changes the ledger and shows it, keeping the row the user is on and
    // how far the table is scrolled.
    void changeLedger(const std::function<void()> &change);
    void filterChanged();
    void rowsChanged();
    void showFigures();
    void rowActivated(const QModelIndex &index);
    void showEntry(int entry);
    // "3/9/26, Page3.cbk row 1: dentist again, paid 120.00, balance 373.58"
    QString transactionText(int entry) const;
    QDate rangeDate(QLineEdit *field, bool *ok) const;
    PageReader::Options readOptions() const;

    HistoryLedger m_ledger;
    HistoryLoader *m_loader;
    HistoryTableModel *m_table;
    HistoryTotalsModel *m_totals;
    QActionGroup *m_dateOrder;
    QString m_loadError;
    // The totals and the chart lag the rows shown until they are in view.
    bool m_totalsStale = true;
    bool m_chartStale = true;
};

} // namespace quillane
