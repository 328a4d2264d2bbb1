#pragma once

#include "pages/DateReading.h"
#include "statements/CsvLayout.h"
#include "statements/ReconcileSession.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QHash>
#include <QPointer>

#include <atomic>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillane {

class CommonDialog;
class frmCheck2;

// Balancing the checkbook against one bank statement: the statement is read
// on a worker (it can be stopped), then the window shows what matched, what
// only the bank booked, what only the register holds up to the statement's
// end and what needs the user's choice, with the worksheet beside them.
// Matches can be made and undone by hand; a booking the register lacks can
// be added to the register page. Finish records the reconciliation beside
// the pages, once the difference is 0.00.
class ReconcileWindow : public QDialog {
    Q_OBJECT
public:
    // `registerPage` receives added rows; `registerFile` is the file it holds
    // (empty for an unsaved page).
    ReconcileWindow(const QString &folder, frmCheck2 *registerPage, const QString &registerFile,
                    DateOrder dateOrder = DateOrder::MonthFirst, QWidget *parent = nullptr);
    ~ReconcileWindow() override;

    QString folder() const { return m_folder; }
    bool isReading() const;
    // Reads this statement (as choosing it in the dialog does).
    void readStatement(const QString &path);
    const ReconcileSession *session() const { return m_session.get(); }

    QLineEdit *reconcileFile;
    QPushButton *reconcileChoose;
    QComboBox *reconcileLayout;
    QPushButton *reconcileNewLayout;
    QPushButton *reconcileEditLayout;
    QProgressBar *reconcileBusy;
    QPushButton *reconcileCancel;
    QLabel *reconcilePeriod;
    QLabel *reconcileSkipped;
    QLineEdit *reconcileClosing;
    QTreeWidget *reconcileMatched;
    QTreeWidget *reconcileBankOnly;
    QTreeWidget *reconcileRegisterOnly;
    QTreeWidget *reconcileAmbiguous;
    QPushButton *reconcileMatch;
    QPushButton *reconcileUnmatch;
    QPushButton *reconcileAdd;
    QPushButton *reconcileUndo;
    QLabel *reconcileWorksheet;
    QLabel *reconcileDifference;
    QListWidget *reconcileHints;
    QLabel *reconcileStatus;
    QPushButton *reconcileFinish;
    QPushButton *reconcileClose;
    CommonDialog *CommonDialog1;

signals:
    // The statement has been read and shown, or failed to read.
    void statementShown();
    // Finish wrote the reconciliation.
    void reconciled();

private:
    struct Loaded;

    void buildControls();
    // The saved layouts in the choice, `chosen` chosen (none: the header's).
    void fillLayouts(const QString &chosen);
    // The statement the layout dialog shows; asks for one when none is chosen yet.
    bool haveStatementToLayOut();
    void newLayout();
    void editLayout();
    // The layout dialog over the statement; saving reads it with the layout.
    void openLayoutDialog(const QString &path, std::optional<CsvLayout> start);
    void chooseStatement();
    void readingDone();
    void cancelReading();
    void showSession();
    void showLists();
    void showWorksheet();
    void closingEdited();
    void matchChosen();
    void unmatchChosen();
    void addChosen();
    // The booking as a new row of the register page; false when it is full.
    bool addToRegister(int booking);
    // Asks to save the full page with "Save this page when Full" and adds
    // the booking to the fresh page.
    void addToFreshPage(int booking);
    void undoLast();
    void addedRowRemoved(int row);
    void finish();
    void updateButtons();
    QString entryPlace(int entry) const;
    QString registerPageName() const;

    QString m_folder;
    QPointer<frmCheck2> m_registerPage;
    QString m_registerFile;
    DateOrder m_dateOrder;
    QString m_readingPath;
    std::shared_ptr<std::atomic_bool> m_stop;
    QFutureWatcher<std::shared_ptr<Loaded>> m_reading;
    std::unique_ptr<ReconcileSession> m_session;
    QHash<int, int> m_addedRows; // register row -> the booking added there
    bool m_removingAdded = false;
    QMetaObject::Connection m_waitingForFreshPage;
};

} // namespace quillane
