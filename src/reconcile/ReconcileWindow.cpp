/*
 * Runs one reconciliation of a register folder against a bank statement. readStatement reads the
 * statement and the folder's pages on a worker thread, and readingDone turns the result into a
 * ReconcileSession. showLists and showWorksheet then draw the four lists and the worksheet from
 * that session. Match, unmatch, add and undo each change the session and redraw, and m_addedRows
 * ties rows added to the live register page back to their bookings so that the page and the
 * session stay in step. updateButtons runs after every change: it disables the work controls while
 * a read or a fresh-page add is pending, and it enables Finish only when the worksheet balances.
 */
#include "reconcile/ReconcileWindow.h"

#include "common/AmountReading.h"
#include "reconcile/CsvLayoutDialog.h"
#include "register/RegisterRowAdd.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/SettingsFile.h"
#include "statements/CsvLayoutGuess.h"
#include "statements/CsvLayoutStore.h"
#include "statements/StatementReader.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace quillane {

// What the worker hands back through a shared pointer. readingDone checks cancelled first, then
// needsLayout, then error; only when none of these applies is session used.
struct ReconcileWindow::Loaded {
    QString error;
    bool cancelled = false;
    bool needsLayout = false; // a CSV whose columns nothing names
    QString layoutName; // the saved layout the file's shape chose
    ReconcileSession session;
};

namespace {

// Set in column 0. For Matched, Bank-only and the parents in To choose it holds an index into
// bookings(); for Register-only and the children in To choose it holds an index into entries().
constexpr int kIndexRole = Qt::UserRole; // the booking or row an item stands for
const QColor kDifferenceRed(0xC0, 0x00, 0x00);

QString money(Decimal amount)
{
    return amount.toString(2);
}

QString dateText(QDate date)
{
    // An invalid date shows as empty text, so a missing period end does not print a placeholder.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

QTreeWidget *makeList(QWidget *parent, const QString &name, const QString &accessible, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessible);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(true);
    return list;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &accessible)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    // Without auto-default, Enter typed in the closing-balance field does not click whichever
    // button last had focus.
    button->setAutoDefault(false);
    return button;
}

QGroupBox *titled(const QString &title, QWidget *list)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(list);
    return box;
}

// The booking or row the list's current item stands for, else -1.
int currentIndex(QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    // -1 when the list has no current item; addChosen refuses a negative booking, while
    // unmatchChosen passes the value on to the session.
    return item ? item->data(0, kIndexRole).toInt() : -1;
}

QString bookingText(const StatementTransaction &booking)
{
    // The payee is preferred; the memo stands in only when there is no payee.
    return booking.payee.isEmpty() ? booking.memo : booking.payee;
}

} // namespace

ReconcileWindow::ReconcileWindow(const QString &folder, frmCheck2 *registerPage, const QString &registerFile,
                                 DateOrder dateOrder, QWidget *parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_registerPage(registerPage)
    , m_registerFile(registerFile)
    , m_dateOrder(dateOrder)
{
    setObjectName(QStringLiteral("ReconcileWindow"));
    setWindowTitle(QStringLiteral("Reconcile %1").arg(QFileInfo(folder).fileName()));
    setAccessibleName(windowTitle());
    buildControls();
    // readingDone runs on the window's thread once the worker's future finishes, whatever the
    // outcome.
    connect(&m_reading, &QFutureWatcher<std::shared_ptr<Loaded>>::finished, this, &ReconcileWindow::readingDone);
    // With no register page, its signals are never connected and addChosen refuses to add.
    if (m_registerPage) {
        connect(&RegisterRowAdd::of(*m_registerPage), &RegisterRowAdd::rowRemoved, this,
                &ReconcileWindow::addedRowRemoved);
        // Rows of a page put away are no longer the page's to take out.
        connect(m_registerPage, &frmCheck2::pageAboutToBeCleared, this, [this] { m_addedRows.clear(); });
        // Its rows, matched or added, are recorded under the file they went to.
        connect(m_registerPage, &frmCheck2::pageFiledAway, this, [this](const QString &pageFile, const QString &savedAs) {
            // The session keys pages by file name alone, so only a save into the same folder is
            // passed on as a rename. An unsaved page (empty pageFile) or a move to another folder
            // is left alone.
            const QFileInfo from(pageFile);
            const QFileInfo to(savedAs);
            if (m_session && !pageFile.isEmpty() && from.absolutePath() == to.absolutePath())
                m_session->pageRenamed(from.fileName(), to.fileName());
        });
    }
    updateButtons();
}

ReconcileWindow::~ReconcileWindow()
{
    // The worker holds nothing of the window, but it must not outlive it.
    if (m_stop)
        m_stop->store(true);
    // Setting the flag first makes the reader's progress callback ask it to stop, so this wait is
    // short; the worker captured only copies, never the window.
    m_reading.waitForFinished();
}

void ReconcileWindow::buildControls()
{
    // One chooser serves both statement and layout files; each caller sets its own title and
    // filter before ShowOpen.
    CommonDialog1 = new CommonDialog(this);

    reconcileFile = new QLineEdit(this);
    reconcileFile->setObjectName(QStringLiteral("reconcileFile"));
    reconcileFile->setAccessibleName(QStringLiteral("Statement file"));
    reconcileFile->setReadOnly(true);
    reconcileChoose = makeButton(this, QStringLiteral("reconcileChoose"), QStringLiteral("&Statement…"),
                                 QStringLiteral("Choose the statement file"));
    reconcileLayout = new QComboBox(this);
    reconcileLayout->setObjectName(QStringLiteral("reconcileLayout"));
    reconcileLayout->setAccessibleName(QStringLiteral("CSV layout"));
    // The signal blocker inside fillLayouts matters here: the layout buttons do not exist yet, so
    // a currentIndexChanged now would reach updateButtons with null buttons.
    fillLayouts(QString());
    reconcileNewLayout = makeButton(this, QStringLiteral("reconcileNewLayout"), QStringLiteral("Ne&w layout…"),
                                    QStringLiteral("Make a new CSV layout for a bank's files"));
    reconcileEditLayout = makeButton(this, QStringLiteral("reconcileEditLayout"), QStringLiteral("&Edit layout…"),
                                     QStringLiteral("Change the chosen CSV layout"));
    reconcileBusy = new QProgressBar(this);
    reconcileBusy->setObjectName(QStringLiteral("reconcileBusy"));
    reconcileBusy->setAccessibleName(QStringLiteral("Reading the statement"));
    // A range of 0 to 0 makes the bar a busy indicator with no percentage, since the read reports
    // no total.
    reconcileBusy->setRange(0, 0);
    reconcileBusy->hide();
    reconcileCancel = makeButton(this, QStringLiteral("reconcileCancel"), QStringLiteral("S&top"),
                                 QStringLiteral("Stop reading the statement"));
    reconcileCancel->hide();

    reconcilePeriod = new QLabel(this);
    reconcilePeriod->setObjectName(QStringLiteral("reconcilePeriod"));
    reconcileSkipped = new QLabel(this);
    reconcileSkipped->setObjectName(QStringLiteral("reconcileSkipped"));
    reconcileSkipped->setAccessibleName(QStringLiteral("Pages left out"));
    reconcileSkipped->setWordWrap(true);
    reconcileSkipped->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Strong focus lets keyboard users tab to the warning so a screen reader reads it.
    reconcileSkipped->setFocusPolicy(Qt::StrongFocus);
    QPalette warning = reconcileSkipped->palette();
    warning.setColor(QPalette::WindowText, kDifferenceRed);
    reconcileSkipped->setPalette(warning);
    reconcileSkipped->hide();
    reconcileClosing = new QLineEdit(this);
    reconcileClosing->setObjectName(QStringLiteral("reconcileClosing"));
    reconcileClosing->setAccessibleName(QStringLiteral("Closing balance on the statement"));
    // Stays disabled until showSession has a statement to go with it.
    reconcileClosing->setEnabled(false);

    reconcileMatched = makeList(this, QStringLiteral("reconcileMatched"), QStringLiteral("Matched: to be marked cleared"),
                                {QStringLiteral("Date"), QStringLiteral("Check"), QStringLiteral("Bank's text"),
                                 QStringLiteral("Amount"), QStringLiteral("Register row")});
    reconcileBankOnly = makeList(this, QStringLiteral("reconcileBankOnly"), QStringLiteral("Only in the bank"),
                                 {QStringLiteral("Date"), QStringLiteral("Check"), QStringLiteral("Bank's text"),
                                  QStringLiteral("Amount")});
    reconcileRegisterOnly = makeList(this, QStringLiteral("reconcileRegisterOnly"),
                                     QStringLiteral("Only in the register: outstanding"),
                                     {QStringLiteral("Date"), QStringLiteral("Check"), QStringLiteral("Amount"),
                                      QStringLiteral("Register row")});
    reconcileAmbiguous = makeList(this, QStringLiteral("reconcileAmbiguous"),
                                  QStringLiteral("To choose: more than one row fits"),
                                  {QStringLiteral("Date"), QStringLiteral("Check"), QStringLiteral("Text"),
                                   QStringLiteral("Amount"), QStringLiteral("Register row")});
    // Each ambiguous booking is a parent item with its candidate register rows as children, so
    // only this list shows expand marks.
    reconcileAmbiguous->setRootIsDecorated(true);

    reconcileMatch = makeButton(this, QStringLiteral("reconcileMatch"), QStringLiteral("&Match"),
                                QStringLiteral("Match the chosen booking and row"));
    reconcileUnmatch = makeButton(this, QStringLiteral("reconcileUnmatch"), QStringLiteral("U&nmatch"),
                                  QStringLiteral("Unmatch the chosen pair"));
    reconcileAdd = makeButton(this, QStringLiteral("reconcileAdd"), QStringLiteral("&Add to register"),
                              QStringLiteral("Add the chosen booking to the register page"));
    reconcileUndo = makeButton(this, QStringLiteral("reconcileUndo"), QStringLiteral("&Undo"),
                               QStringLiteral("Undo the last match, unmatch or added row"));
    auto *undoKey = new QShortcut(QKeySequence::Undo, this);
    // Ctrl+Z anywhere in the window undoes the same step the Undo button would.
    connect(undoKey, &QShortcut::activated, this, &ReconcileWindow::undoLast);

    reconcileWorksheet = new QLabel(this);
    reconcileWorksheet->setObjectName(QStringLiteral("reconcileWorksheet"));
    reconcileWorksheet->setAccessibleName(QStringLiteral("Worksheet"));
    reconcileWorksheet->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    reconcileWorksheet->setFocusPolicy(Qt::StrongFocus);
    reconcileDifference = new QLabel(this);
    reconcileDifference->setObjectName(QStringLiteral("reconcileDifference"));
    reconcileDifference->setAccessibleName(QStringLiteral("Difference"));
    QFont bold = reconcileDifference->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    reconcileDifference->setFont(bold);
    reconcileHints = new QListWidget(this);
    reconcileHints->setObjectName(QStringLiteral("reconcileHints"));
    reconcileHints->setAccessibleName(QStringLiteral("What could explain the difference"));
    reconcileHints->setWordWrap(true);
    reconcileStatus = new QLabel(this);
    reconcileStatus->setObjectName(QStringLiteral("reconcileStatus"));
    reconcileStatus->setWordWrap(true);
    reconcileFinish = makeButton(this, QStringLiteral("reconcileFinish"), QStringLiteral("&Finish"),
                                 QStringLiteral("Finish: record the reconciliation"));
    reconcileClose = makeButton(this, QStringLiteral("reconcileClose"), QStringLiteral("&Close"),
                                QStringLiteral("Close without recording"));

    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("Statement:"), this);
    fileLabel->setBuddy(reconcileFile);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(reconcileFile, 1);
    fileRow->addWidget(reconcileLayout);
    fileRow->addWidget(reconcileNewLayout);
    fileRow->addWidget(reconcileEditLayout);
    fileRow->addWidget(reconcileChoose);
    fileRow->addWidget(reconcileBusy);
    fileRow->addWidget(reconcileCancel);

    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(reconcilePeriod, 1);
    auto *closingLabel = new QLabel(QStringLiteral("C&losing balance:"), this);
    closingLabel->setBuddy(reconcileClosing);
    periodRow->addWidget(closingLabel);
    periodRow->addWidget(reconcileClosing);

    auto *lists = new QGridLayout;
    lists->addWidget(titled(QStringLiteral("Matched (to be marked cleared)"), reconcileMatched), 0, 0);
    lists->addWidget(titled(QStringLiteral("Only in the bank (to add)"), reconcileBankOnly), 0, 1);
    lists->addWidget(titled(QStringLiteral("Only in the register (outstanding)"), reconcileRegisterOnly), 1, 0);
    lists->addWidget(titled(QStringLiteral("To choose (more than one row fits)"), reconcileAmbiguous), 1, 1);

    auto *actions = new QHBoxLayout;
    for (QPushButton *button : {reconcileMatch, reconcileUnmatch, reconcileAdd, reconcileUndo})
        actions->addWidget(button);
    actions->addStretch(1);

    auto *sheet = new QGroupBox(QStringLiteral("Worksheet"), this);
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->addWidget(reconcileWorksheet);
    sheetLayout->addWidget(reconcileDifference);
    sheetLayout->addWidget(reconcileHints);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(reconcileStatus, 1);
    bottom->addWidget(reconcileFinish);
    bottom->addWidget(reconcileClose);

    auto *main = new QVBoxLayout(this);
    main->addLayout(fileRow);
    main->addLayout(periodRow);
    main->addWidget(reconcileSkipped);
    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addLayout(lists, 1);
    left->addLayout(actions);
    middle->addLayout(left, 5);
    middle->addWidget(sheet, 2);
    main->addLayout(middle, 1);
    main->addLayout(bottom);
    resize(1100, 640);

    connect(reconcileChoose, &QPushButton::clicked, this, &ReconcileWindow::chooseStatement);
    connect(reconcileNewLayout, &QPushButton::clicked, this, &ReconcileWindow::newLayout);
    connect(reconcileEditLayout, &QPushButton::clicked, this, &ReconcileWindow::editLayout);
    // The chosen layout decides whether Edit layout is enabled.
    connect(reconcileLayout, &QComboBox::currentIndexChanged, this, &ReconcileWindow::updateButtons);
    connect(reconcileCancel, &QPushButton::clicked, this, &ReconcileWindow::cancelReading);
    // textEdited fires only on the user's typing, not on the setText in showSession, so loading a
    // statement does not run closingEdited.
    connect(reconcileClosing, &QLineEdit::textEdited, this, &ReconcileWindow::closingEdited);
    connect(reconcileMatch, &QPushButton::clicked, this, &ReconcileWindow::matchChosen);
    connect(reconcileUnmatch, &QPushButton::clicked, this, &ReconcileWindow::unmatchChosen);
    connect(reconcileAdd, &QPushButton::clicked, this, &ReconcileWindow::addChosen);
    connect(reconcileUndo, &QPushButton::clicked, this, &ReconcileWindow::undoLast);
    connect(reconcileFinish, &QPushButton::clicked, this, &ReconcileWindow::finish);
    // Closing rejects the dialog without appending any record.
    connect(reconcileClose, &QPushButton::clicked, this, &QDialog::reject);
    for (QTreeWidget *list : {reconcileMatched, reconcileBankOnly, reconcileRegisterOnly, reconcileAmbiguous})
        connect(list, &QTreeWidget::currentItemChanged, this, &ReconcileWindow::updateButtons);
}

void ReconcileWindow::fillLayouts(const QString &chosen)
{
    // Clearing and refilling would emit currentIndexChanged once per item; the blocker stops that
    // until the choice is settled.
    const QSignalBlocker quiet(reconcileLayout);
    reconcileLayout->clear();
    // This first entry carries no data, so currentData() is empty and readStatement hands every
    // saved layout to the reader to choose by the file's shape.
    reconcileLayout->addItem(QStringLiteral("CSV: columns named in the header"));
    QSettings settings = applicationSettings();
    const CsvLayoutStore store(settings);
    for (const QString &name : store.names())
        reconcileLayout->addItem(QStringLiteral("CSV layout: %1").arg(name), name);
    // A name with no entry makes findData return -1, and max falls back to the header-named entry.
    reconcileLayout->setCurrentIndex(std::max(0, reconcileLayout->findData(chosen)));
}

bool ReconcileWindow::haveStatementToLayOut()
{
    // Once a statement has been chosen or read, the layout dialog reuses it without asking again.
    if (!m_readingPath.isEmpty())
        return true;
    CommonDialog1->DialogTitle = QStringLiteral("A statement to see the layout with");
    CommonDialog1->Filter = QStringLiteral("CSV files (*.csv;*.txt;*.tsv)|*.csv;*.txt;*.tsv|All files (*.*)|*.*");
    // Cancelling the file chooser returns false, so no layout dialog opens.
    if (!CommonDialog1->ShowOpen())
        return false;
    m_readingPath = CommonDialog1->FileName;
    reconcileFile->setText(QDir::toNativeSeparators(m_readingPath));
    return true;
}

void ReconcileWindow::newLayout()
{
    if (haveStatementToLayOut())
        openLayoutDialog(m_readingPath, std::nullopt);
}

void ReconcileWindow::editLayout()
{
    QSettings settings = applicationSettings();
    const std::optional<CsvLayout> layout = CsvLayoutStore(settings).layout(reconcileLayout->currentData().toString());
    // Without a stored layout under the chosen name, no dialog opens and no file is asked for.
    if (layout && haveStatementToLayOut())
        openLayoutDialog(m_readingPath, layout);
}

void ReconcileWindow::openLayoutDialog(const QString &path, std::optional<CsvLayout> start)
{
    QString error;
    // headOf reports failure only through the error text; an empty error means the head can be
    // used.
    const QByteArray head = CsvLayoutDialog::headOf(path, &error);
    if (!error.isEmpty()) {
        reconcileStatus->setText(error);
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    // A new layout starts from what guessCsvLayout makes of the head under the window's date
    // order; an edit starts from the stored layout.
    auto *dialog = new CsvLayoutDialog(path, head, start ? *start : guessCsvLayout(head, m_dateOrder), this);
    // open() is window-modal and returns at once, so this method ends before the dialog does; the
    // dialog deletes itself on close.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CsvLayoutDialog::saved, this, [this, path](const CsvLayout &layout) {
        // Selecting the saved layout first makes the re-read use it by name rather than choosing
        // by shape.
        fillLayouts(layout.name);
        readStatement(path);
    });
    dialog->open();
}

void ReconcileWindow::chooseStatement()
{
    CommonDialog1->DialogTitle = QStringLiteral("Bank Statement");
    CommonDialog1->Filter = QStringLiteral(
        "Bank statements (*.ofx;*.qfx;*.qif;*.csv)|*.ofx;*.qfx;*.qif;*.csv|All files (*.*)|*.*");
    if (CommonDialog1->ShowOpen())
        readStatement(CommonDialog1->FileName);
}

bool ReconcileWindow::isReading() const
{
    return m_reading.isRunning();
}

void ReconcileWindow::readStatement(const QString &path)
{
    // Only one read runs at a time; a request made while reading is dropped and the shown path
    // stays as it was.
    if (isReading())
        return;
    m_readingPath = path;
    reconcileFile->setText(QDir::toNativeSeparators(path));
    StatementReadOptions options;
    options.dateOrder = m_dateOrder;
    const QString layoutName = reconcileLayout->currentData().toString();
    {
        QSettings settings = applicationSettings();
        const CsvLayoutStore store(settings);
        // A named layout is the only one offered to the reader; the header entry offers all saved
        // layouts, and the reader reports any it picked in csvLayoutName.
        if (!layoutName.isEmpty())
            options.csvLayout = store.layout(layoutName);
        else
            options.savedCsvLayouts = store.all();
    }
    // Each read gets its own flag, so cancelling this read cannot reach a worker from an earlier
    // one still holding its old flag.
    m_stop = std::make_shared<std::atomic_bool>(false);
    const std::shared_ptr<std::atomic_bool> stop = m_stop;
    // The reader is told to go on only while the flag is unset.
    options.progress = [stop](qint64) { return !stop->load(); };
    const QString folder = m_folder;
    const DateOrder order = m_dateOrder;
    // The task captures copies only, never this, so the worker touches no window state; its result
    // comes back through m_reading.
    m_reading.setFuture(QtConcurrent::run([path, folder, order, options, stop] {
        auto loaded = std::make_shared<Loaded>();
        StatementResult read = readStatementFile(path, options);
        if (!read.ok()) {
            // A failure counts as cancelled when the reader says so or when Stop was pressed,
            // whatever error it also gave.
            loaded->cancelled = read.cancelled || stop->load();
            loaded->needsLayout = read.needsCsvLayout;
            loaded->error = read.error;
            return loaded;
        }
        PageReader::Options pageOptions;
        pageOptions.dateOrder = order;
        // The folder's pages are read only after the statement has read; a failed statement skips
        // this step.
        FolderRegister pagesRead = FolderRegister::read(folder, pageOptions);
        if (!pagesRead.error.isEmpty()) {
            loaded->error = pagesRead.error;
            return loaded;
        }
        // Stop may be pressed after both reads succeed; the result is then still marked cancelled,
        // and readingDone throws the session away.
        loaded->cancelled = stop->load();
        loaded->layoutName = read.csvLayoutName;
        loaded->session = ReconcileSession(path, std::move(*read.statement), std::move(pagesRead));
        return loaded;
    }));
    reconcileStatus->setText(QStringLiteral("Reading %1…").arg(QFileInfo(path).fileName()));
    reconcileBusy->show();
    reconcileCancel->show();
    updateButtons();
}

void ReconcileWindow::cancelReading()
{
    if (m_stop)
        m_stop->store(true);
}

void ReconcileWindow::readingDone()
{
    reconcileBusy->hide();
    reconcileCancel->hide();
    // The task returns a Loaded on every path, so the result is never null.
    const std::shared_ptr<Loaded> loaded = m_reading.result();
    if (loaded->cancelled) {
        reconcileStatus->setText(QStringLiteral("Reading stopped; nothing was changed."));
    } else if (loaded->needsLayout) {
        reconcileStatus->setText(loaded->error);
        // A CSV no layout could name columns for opens the layout dialog on a guessed layout;
        // saving it runs readStatement again.
        openLayoutDialog(m_readingPath, std::nullopt);
    } else if (!loaded->error.isEmpty()) {
        reconcileStatus->setText(loaded->error);
        QMessageBox::warning(this, windowTitle(), loaded->error);
    } else if (loaded->session.accountDiffers()
               && QMessageBox::question(
                      this, windowTitle(),
                      QStringLiteral("This statement is for account %1, but this folder was last reconciled "
                                     "against account %2. Reconcile it anyway?")
                          .arg(loaded->session.statement().accountId, loaded->session.lastAccountId()))
                   != QMessageBox::Yes) {
        reconcileStatus->setText(QStringLiteral("Statement set aside: it is for another account."));
    } else {
        // The new session replaces the old one: rows added for the old one are forgotten, and a
        // pending add to a fresh page is dropped.
        m_session = std::make_unique<ReconcileSession>(std::move(loaded->session));
        m_addedRows.clear();
        disconnect(m_waitingForFreshPage);
        showSession();
        // The layout note goes before the status text that showSession has just set.
        if (!loaded->layoutName.isEmpty())
            reconcileStatus->setText(QStringLiteral("Read with the layout \"%1\", saved for files like this one. %2")
                                         .arg(loaded->layoutName, reconcileStatus->text()));
    }
    updateButtons();
    // Emitted in every outcome, including a cancel, a failure or a statement set aside.
    emit statementShown();
}

void ReconcileWindow::showSession()
{
    const Statement &statement = m_session->statement();
    QString period = QStringLiteral("Period %1 to %2, %3 bookings")
                         .arg(dateText(statement.firstDate), dateText(statement.lastDate))
                         .arg(statement.transactions.size());
    if (!statement.accountId.isEmpty())
        period += QStringLiteral(", account %1").arg(statement.accountId);
    reconcilePeriod->setText(period);
    const QStringList &skipped = m_session->skippedPages();
    reconcileSkipped->setText(skipped.isEmpty() ? QString()
                                                : QStringLiteral("⚠ Left out, as they could not be read: %1")
                                                      .arg(skipped.join(QStringLiteral("; "))));
    reconcileSkipped->setVisible(!skipped.isEmpty());
    reconcileClosing->setEnabled(true);
    // When the statement carries its own closing balance, that figure is shown read-only;
    // otherwise the field is left empty for typing.
    reconcileClosing->setReadOnly(statement.closingBalance.has_value());
    reconcileClosing->setText(statement.closingBalance ? money(*statement.closingBalance) : QString());
    reconcileStatus->setText(statement.closingBalance
                                 ? QStringLiteral("The closing balance is the statement's own.")
                                 : QStringLiteral("The statement gives no closing balance: type it from the paper."));
    showLists();
    if (!statement.closingBalance)
        reconcileClosing->setFocus(Qt::OtherFocusReason);
    else
        reconcileMatched->setFocus(Qt::OtherFocusReason);
}

QString ReconcileWindow::entryPlace(int entry) const
{
    const RegisterEntry &row = m_session->entries().at(entry);
    // Page file and row, e.g. "page1 row 12".
    return QStringLiteral("%1 row %2").arg(row.pageFile).arg(row.row);
}

void ReconcileWindow::showLists()
{
    const QVector<StatementTransaction> &bookings = m_session->bookings();
    const QVector<RegisterEntry> &entries = m_session->entries();
    const MatchResult &result = m_session->result();
    // Columns are date, check, bank's text and amount; the amount, column 3, is right-aligned, and
    // any extra columns follow it.
    const auto bookingItem = [&](int booking, QStringList extra = {}) {
        const StatementTransaction &b = bookings.at(booking);
        auto *item = new QTreeWidgetItem(
            QStringList {dateText(b.date), b.checkNumber, bookingText(b), money(b.amount)} + extra);
        item->setData(0, kIndexRole, booking);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };

    // Every list is rebuilt from the session's current result; clearing also drops the list's
    // current item.
    reconcileMatched->clear();
    for (const MatchedPair &pair : result.matched)
        reconcileMatched->addTopLevelItem(bookingItem(pair.statement, {entryPlace(pair.entry)}));
    reconcileBankOnly->clear();
    for (int booking : result.bankOnly)
        reconcileBankOnly->addTopLevelItem(bookingItem(booking));
    reconcileRegisterOnly->clear();
    for (int entry : result.registerOnly) {
        const RegisterEntry &e = entries.at(entry);
        auto *item = new QTreeWidgetItem(QStringList {dateText(e.date), e.checkNumber, money(e.amount), entryPlace(entry)});
        item->setData(0, kIndexRole, entry);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        reconcileRegisterOnly->addTopLevelItem(item);
    }
    reconcileAmbiguous->clear();
    for (const AmbiguousMatch &ambiguous : result.ambiguous) {
        QTreeWidgetItem *parent = bookingItem(ambiguous.statement);
        for (int entry : ambiguous.candidates) {
            const RegisterEntry &e = entries.at(entry);
            auto *child = new QTreeWidgetItem(
                parent, QStringList {dateText(e.date), e.checkNumber, QStringLiteral("register"), money(e.amount),
                                     entryPlace(entry)});
            child->setData(0, kIndexRole, entry);
        }
        reconcileAmbiguous->addTopLevelItem(parent);
        parent->setExpanded(true);
    }
    for (QTreeWidget *list : {reconcileMatched, reconcileBankOnly, reconcileRegisterOnly, reconcileAmbiguous}) {
        // After the rebuild no list has a current item, so the first row of each non-empty list
        // becomes current, which matchChosen and updateButtons rely on.
        if (list->topLevelItemCount() > 0 && !list->currentItem())
            list->setCurrentItem(list->topLevelItem(0));
        for (int column = 0; column < list->columnCount(); ++column)
            list->resizeColumnToContents(column);
    }
    // showWorksheet ends by calling updateButtons, so the buttons follow the new lists.
    showWorksheet();
}

void ReconcileWindow::closingEdited()
{
    if (!m_session)
        return;
    const AmountReading reading = readAmount(reconcileClosing->text());
    // Any text that does not read as an amount clears the session's closing balance, so the
    // worksheet falls back to showing only the register balance.
    m_session->setClosingBalance(reading.isReadable() ? std::optional<Decimal>(reading.value) : std::nullopt);
    // A reason is shown only for text judged unreadable; otherwise the status is emptied.
    reconcileStatus->setText(reading.isUnreadable()
                                 ? QStringLiteral("The closing balance does not read: %1").arg(reading.reason)
                                 : QString());
    showWorksheet();
}

void ReconcileWindow::showWorksheet()
{
    reconcileHints->clear();
    // Without a worksheet only the register balance is shown; with no session at all, every field
    // is emptied.
    const std::optional<Worksheet> sheet = m_session ? m_session->worksheet() : std::nullopt;
    if (!sheet) {
        reconcileWorksheet->setText(m_session ? QStringLiteral("Register balance at the statement's end: %1")
                                                    .arg(money(m_session->registerBalance()))
                                              : QString());
        reconcileDifference->setText(m_session ? QStringLiteral("Difference: (type the closing balance)") : QString());
        // Going back to the window's palette removes a red left by an earlier unbalanced
        // difference.
        reconcileDifference->setPalette(palette());
        updateButtons();
        return;
    }
    // A table, so every figure stands in one column however long its line's text.
    const auto line = [](const QString &text, const Decimal &amount) {
        // The label is rich text, so each line's text is HTML-escaped; the right-aligned second
        // cell keeps the figures in one column.
        return QStringLiteral("<tr><td>%1</td><td align=\"right\">&nbsp;&nbsp;%2</td></tr>")
            .arg(text.toHtmlEscaped(), money(amount));
    };
    reconcileWorksheet->setText(
        QStringLiteral("<table cellspacing=\"0\">")
        + line(QStringLiteral("Closing balance on the statement"), sheet->closingBalance)
        + line(QStringLiteral("+ deposits in transit (%1)").arg(sheet->depositsInTransitCount), sheet->depositsInTransit)
        + line(QStringLiteral("− outstanding payments (%1)").arg(sheet->outstandingPaymentsCount),
               sheet->outstandingPayments)
        + line(QStringLiteral("= adjusted bank balance"), sheet->adjustedBankBalance)
        + line(QStringLiteral("Register balance at the statement's end"), sheet->registerBalance)
        + QStringLiteral("</table>"));
    reconcileDifference->setText(QStringLiteral("Difference: %1").arg(money(sheet->difference)));
    QPalette shown = palette();
    // The difference shows red only while the worksheet does not balance.
    if (!sheet->balances())
        shown.setColor(QPalette::WindowText, kDifferenceRed);
    reconcileDifference->setPalette(shown);
    for (const WorksheetHint &hint : sheet->hints)
        reconcileHints->addItem(m_session->hintText(hint));
    updateButtons();
}

void ReconcileWindow::matchChosen()
{
    if (!m_session)
        return;
    bool done = false;
    // Every list keeps a current item after showLists, so focus decides which choice the user
    // meant. A row under a booking wins while To choose has focus; otherwise a bank-only and
    // register-only pair wins; otherwise a row under a booking is used.
    QTreeWidgetItem *ambiguous = reconcileAmbiguous->currentItem();
    if (ambiguous && ambiguous->parent() && reconcileAmbiguous->hasFocus())
        done = m_session->matchByHand(ambiguous->parent()->data(0, kIndexRole).toInt(),
                                      ambiguous->data(0, kIndexRole).toInt());
    else if (reconcileBankOnly->currentItem() && reconcileRegisterOnly->currentItem())
        done = m_session->matchByHand(currentIndex(reconcileBankOnly), currentIndex(reconcileRegisterOnly));
    else if (ambiguous && ambiguous->parent())
        done = m_session->matchByHand(ambiguous->parent()->data(0, kIndexRole).toInt(),
                                      ambiguous->data(0, kIndexRole).toInt());
    reconcileStatus->setText(done ? QStringLiteral("Matched by hand.")
                                  : QStringLiteral("Choose a booking only in the bank and a row only in the "
                                                   "register, or a row under a booking to choose."));
    // The lists are redrawn only after a match succeeds; a failed attempt just leaves the hint in
    // the status.
    if (done)
        showLists();
}

void ReconcileWindow::unmatchChosen()
{
    // The status and lists change only when the session accepts the unmatch.
    if (m_session && m_session->unmatch(currentIndex(reconcileMatched))) {
        reconcileStatus->setText(QStringLiteral("Unmatched."));
        showLists();
    }
}

QString ReconcileWindow::registerPageName() const
{
    // This name is recorded with each added row; an unsaved page is recorded as "(unsaved page)".
    return m_registerFile.isEmpty() ? QStringLiteral("(unsaved page)") : QFileInfo(m_registerFile).fileName();
}

void ReconcileWindow::addChosen()
{
    const int booking = currentIndex(reconcileBankOnly);
    if (!m_session || booking < 0)
        return;
    if (!m_registerPage) {
        reconcileStatus->setText(QStringLiteral("There is no register page to add to."));
        return;
    }
    // A page with no free row cannot take the booking, so the user is offered a fresh page.
    if (!addToRegister(booking))
        addToFreshPage(booking);
}

bool ReconcileWindow::addToRegister(int booking)
{
    const StatementTransaction &b = m_session->bookings().at(booking);
    // A returned row of 0 means the page had no free row.
    const int row = RegisterRowAdd::of(*m_registerPage).add({b.checkNumber, b.date, bookingText(b), b.amount});
    if (row == 0)
        return false;
    // Maps the page row to its booking so a later removal on the page can be traced back to the
    // booking.
    m_addedRows.insert(row, booking);
    m_session->addedToRegister(booking, registerPageName(), row);
    reconcileStatus->setText(QStringLiteral("Added as row %1 of the register page (Ctrl+Z there takes it out).").arg(row));
    showLists();
    return true;
}

void ReconcileWindow::addToFreshPage(int booking)
{
    if (QMessageBox::question(this, windowTitle(),
                              QStringLiteral("The register page is full. Save it with \"Save this page when Full\" "
                                             "and add the booking to the new page?"))
        != QMessageBox::Yes) {
        reconcileStatus->setText(QStringLiteral("Nothing was added: the register page is full."));
        return;
    }
    // The page's own command: its file dialog, its carry; the row goes in
    // once the fresh page holds the carried balance.
    m_waitingForFreshPage = connect(m_registerPage, &frmCheck2::newPageStarted, this, [this, booking] {
        disconnect(m_waitingForFreshPage);
        // The booking must still be only in the bank when the new page arrives; the Undo key stays
        // live while the add is pending.
        if (m_session && m_session->result().bankOnly.contains(booking) && m_registerPage
            && !addToRegister(booking))
            reconcileStatus->setText(QStringLiteral("The new page has no room; nothing was added."));
        updateButtons();
    });
    // This runs the page's own save-when-full command, with its file dialog and its carried
    // balance.
    m_registerPage->Command10->click();
    // If the page still has no free row after its command, the save was declined, so the pending
    // add is dropped.
    if (RegisterRowAdd::of(*m_registerPage).nextFreeRow() == 0) {
        disconnect(m_waitingForFreshPage);
        reconcileStatus->setText(QStringLiteral("The full page was not saved; nothing was added."));
        return;
    }
    reconcileStatus->setText(QStringLiteral("The full page was saved; the booking goes on the new page."));
    // Refreshing the buttons now shows the add as pending.
    updateButtons();
}

void ReconcileWindow::addedRowRemoved(int row)
{
    const auto found = m_addedRows.constFind(row);
    // Rows this window did not add, or rows removed after the session is gone, are ignored.
    if (found == m_addedRows.constEnd() || !m_session)
        return;
    const int booking = *found;
    m_addedRows.erase(found);
    // The entry leaves the map in every case; when the removal came from undoLast, the session has
    // already undone the add and must not undo it twice.
    if (m_removingAdded)
        return;
    m_session->addRemoved(booking);
    reconcileStatus->setText(QStringLiteral("Row %1 was taken out of the register page again.").arg(row));
    showLists();
}

void ReconcileWindow::undoLast()
{
    if (!m_session || !m_session->canUndo())
        return;
    // The session steps back first; for an added row, the page's row must then come out too.
    const ReconcileSession::Step step = m_session->undo();
    if (step.wasAdd) {
        RegisterRowAdd *adder = m_registerPage ? &RegisterRowAdd::of(*m_registerPage) : nullptr;
        if (!adder || !adder->canUndo()) {
            // The page can no longer undo the row, so the session step is redone to keep the
            // session and the page in agreement.
            m_session->redo(); // the row is the page's own now
            reconcileStatus->setText(QStringLiteral("The added row has been edited on the page; change it there."));
            return;
        }
        // The flag stops addedRowRemoved, should it run during this call, from undoing the add a
        // second time in the session.
        m_removingAdded = true;
        adder->undo();
        m_removingAdded = false;
    }
    reconcileStatus->setText(QStringLiteral("Undone."));
    showLists();
}

void ReconcileWindow::finish()
{
    const std::optional<Worksheet> sheet = m_session ? m_session->worksheet() : std::nullopt;
    // The record is written only for a worksheet that balances, matching the Finish button's rule.
    if (!sheet || !sheet->balances())
        return;
    // The record is dated today; on failure the window stays open with the session as it was.
    const QString error = ReconciliationRecord::append(m_folder, m_session->reconciliation(QDate::currentDate()));
    if (!error.isEmpty()) {
        reconcileStatus->setText(error);
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    emit reconciled();
    accept();
}

void ReconcileWindow::updateButtons()
{
    // Work is allowed only with a session, with no read running and with no fresh-page add
    // pending; a live connection converts to true.
    const bool ready = m_session && !isReading() && !m_waitingForFreshPage;
    reconcileChoose->setEnabled(!isReading());
    reconcileLayout->setEnabled(!isReading());
    reconcileNewLayout->setEnabled(!isReading());
    // Only a named layout can be edited; the header-named entry has none.
    reconcileEditLayout->setEnabled(!isReading() && !reconcileLayout->currentData().toString().isEmpty());
    reconcileMatch->setEnabled(ready
                               && ((reconcileBankOnly->currentItem() && reconcileRegisterOnly->currentItem())
                                   || (reconcileAmbiguous->currentItem() && reconcileAmbiguous->currentItem()->parent())));
    reconcileUnmatch->setEnabled(ready && reconcileMatched->currentItem());
    reconcileAdd->setEnabled(ready && reconcileBankOnly->currentItem());
    // ready is tested first, so m_session is dereferenced only when a session exists.
    reconcileUndo->setEnabled(ready && m_session->canUndo());
    const std::optional<Worksheet> sheet = m_session ? m_session->worksheet() : std::nullopt;
    reconcileFinish->setEnabled(ready && sheet && sheet->balances());
}

} // namespace quillane
