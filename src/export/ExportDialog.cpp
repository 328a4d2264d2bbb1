/*
 * Lets a person export the page on screen, its folder or a chosen folder to a file in a chosen
 * format and date order. The work runs in two stages, each on its own thread started by
 * runOnWorker: startExport scans the pages and reads the cleared marks into m_history and
 * m_cleared, then scanFinished, once any problems are confirmed, writes the file, and
 * writeFinished reports and closes. The completion callbacks run on the dialog's thread. m_stop is
 * shared with the workers through the progress callback, which returns false once it is set;
 * cancelling and destroying the dialog set it, and both completion steps return early when it is
 * set.
 */
#include "export/ExportDialog.h"

#include "common/MessageBoxes.h"
#include "export/DateOrderSetting.h"
#include "export/ExportOutput.h"
#include "export/ExportRun.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace quillane {
namespace {

// Shown in the first choice and used as the page name when the page on screen has no file.
const QString kThisPageName = QStringLiteral("this page");

// Sets the object name and hands the same widget back, so a widget is made and named in one
// expression.
template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// pageTexts are the page's contents as on screen; pageFile is empty when the page has no file.
ExportDialog::ExportDialog(const QStringList &pageTexts, const QString &pageFile, QWidget *parent)
    : QDialog(parent)
    , m_pageTexts(pageTexts)
    , m_pageFile(pageFile)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Export"));
    buildLayout();
}

// Stops the worker and waits for it: the thread is a child of the dialog, and a QThread must not
// be destroyed while it runs.
ExportDialog::~ExportDialog()
{
    *m_stop = true;
    if (m_worker)
        m_worker->wait();
}

void ExportDialog::buildLayout()
{
    auto *pages = new QVBoxLayout;
    const QString pageName = m_pageFile.isEmpty() ? kThisPageName : QFileInfo(m_pageFile).fileName();
    exportThisPage = named(new QRadioButton(QStringLiteral("&This page (%1)").arg(pageName)), "exportThisPage");
    exportPageFolder = named(new QRadioButton(QStringLiteral("&All pages in this page's folder")), "exportPageFolder");
    exportChosenFolder = named(new QRadioButton(QStringLiteral("All pages in a &chosen folder:")), "exportChosenFolder");
    exportFolderName = named(new QLineEdit, "exportFolderName");
    exportChooseFolder = named(new QPushButton(QStringLiteral("C&hoose\u2026")), "exportChooseFolder");
    // Without a file there is no folder to take pages from.
    exportPageFolder->setEnabled(!m_pageFile.isEmpty());
    exportThisPage->setChecked(true);
    // The group keeps exactly one of the three choices checked.
    auto *group = new QButtonGroup(this);
    for (QRadioButton *button : {exportThisPage, exportPageFolder, exportChosenFolder})
        group->addButton(button);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(exportFolderName);
    folderRow->addWidget(exportChooseFolder);
    pages->addWidget(exportThisPage);
    pages->addWidget(exportPageFolder);
    pages->addWidget(exportChosenFolder);
    pages->addLayout(folderRow);
    // textEdited fires only on typing, not on setText, so chooseFolder checks the choice itself.
    connect(exportFolderName, &QLineEdit::textEdited, this, [this] { exportChosenFolder->setChecked(true); });
    connect(exportChooseFolder, &QPushButton::clicked, this, &ExportDialog::chooseFolder);

    exportFormat = named(new QComboBox, "exportFormat");
    // Each item carries its enum value as data, read back through currentData() rather than by
    // position.
    exportFormat->addItem(QStringLiteral("CSV (spreadsheet)"), int(ExportFormat::Csv));
    exportFormat->addItem(QStringLiteral("OFX (GnuCash, HomeBank, KMyMoney)"), int(ExportFormat::Ofx));
    exportFormat->addItem(QStringLiteral("QIF (GnuCash, HomeBank, KMyMoney)"), int(ExportFormat::Qif));
    exportFormat->addItem(QStringLiteral("Journal (hledger, ledger)"), int(ExportFormat::Journal));
    exportDateOrder = named(new QComboBox, "exportDateOrder");
    exportDateOrder->addItem(QStringLiteral("Month first (3/4/2026 is March 4)"), int(DateOrder::MonthFirst));
    exportDateOrder->addItem(QStringLiteral("Day first (3/4/2026 is 3 April)"), int(DateOrder::DayFirst));
    // Index 1 is the day-first item, as added just above.
    exportDateOrder->setCurrentIndex(storedDateOrder() == DateOrder::DayFirst ? 1 : 0);
    // Each change is stored at once; a failure only shows in the status line and does not undo the
    // choice.
    connect(exportDateOrder, &QComboBox::currentIndexChanged, this, [this] {
        if (const QString error = storeDateOrder(DateOrder(exportDateOrder->currentData().toInt())); !error.isEmpty())
            exportStatus->setText(QStringLiteral("The date order will not be remembered: %1").arg(error));
    });

    const QString folder = m_pageFile.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        : QFileInfo(m_pageFile).absolutePath();
    const QString base = m_pageFile.isEmpty() ? QStringLiteral("register") : QFileInfo(m_pageFile).completeBaseName();
    // The name starts with ".csv" because CSV is the first format item and so the one selected.
    exportFileName = named(new QLineEdit(QDir(folder).filePath(base + QStringLiteral(".csv"))), "exportFileName");
    connect(exportFormat, &QComboBox::currentIndexChanged, this, &ExportDialog::formatChanged);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Format:"), exportFormat);
    form->addRow(QStringLiteral("F&ile:"), exportFileName);
    form->addRow(QStringLiteral("&Dates:"), exportDateOrder);

    exportProgress = named(new QProgressBar, "exportProgress");
    exportProgress->setVisible(false);
    exportStatus = named(new QLabel, "exportStatus");
    exportStatus->setWordWrap(true);

    auto *buttons = new QDialogButtonBox;
    exportButton = named(buttons->addButton(QStringLiteral("&Export"), QDialogButtonBox::AcceptRole), "exportButton");
    cancelButton = named(buttons->addButton(QDialogButtonBox::Cancel), "cancelButton");
    connect(exportButton, &QPushButton::clicked, this, &ExportDialog::startExport);
    connect(cancelButton, &QPushButton::clicked, this, &ExportDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pages);
    layout->addLayout(form);
    layout->addWidget(exportProgress);
    layout->addWidget(exportStatus);
    layout->addWidget(buttons);
    // Only now is the button inside the dialog, which must know its default:
    // Enter exports, it never opens the folder chooser.
    exportChooseFolder->setAutoDefault(false);
    exportButton->setDefault(true);
}

// Keeps the folder and the complete base name and swaps only the last suffix; example:
// "march.2026.csv" becomes "march.2026." followed by the new format's extension.
void ExportDialog::formatChanged()
{
    const auto format = ExportFormat(exportFormat->currentData().toInt());
    const QFileInfo file(exportFileName->text());
    const QString folder = file.path();
    exportFileName->setText(QDir(folder).filePath(file.completeBaseName() + QLatin1Char('.')
                                                  + exportFormatExtension(format)));
}

void ExportDialog::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder of pages"),
                                                             exportFolderName->text());
    // An empty result means the chooser was cancelled, so the folder field and choice stay as they
    // were.
    if (folder.isEmpty())
        return;
    exportFolderName->setText(folder);
    exportChosenFolder->setChecked(true);
}

// For "this page" it returns one source with no file path and the on-screen texts, leaving *error
// untouched; the folder choices list the folder's pages and pass on any error from reading it.
QVector<PageSource> ExportDialog::chosenSources(QString *error) const
{
    if (exportThisPage->isChecked()) {
        const QString name = m_pageFile.isEmpty() ? kThisPageName : QFileInfo(m_pageFile).fileName();
        return {PageSource {name, QString(), m_pageTexts}};
    }
    const QString folder = exportPageFolder->isChecked() ? QFileInfo(m_pageFile).absolutePath()
                                                         : exportFolderName->text().trimmed();
    // The page folder is never empty here, since that choice is enabled only with a file; an
    // untyped chosen folder is.
    if (folder.isEmpty()) {
        *error = QStringLiteral("Choose the folder whose pages are to be exported.");
        return {};
    }
    const PageSourceList list = collectPageSources({folder});
    *error = list.error;
    QVector<PageSource> sources = list.sources;
    if (exportPageFolder->isChecked()) {
        // The page as it is on screen stands for its file, saved or not.
        for (PageSource &source : sources)
            if (QFileInfo(source.filePath) == QFileInfo(m_pageFile))
                source.texts = m_pageTexts;
    }
    return sources;
}

// Checks, in order, the sources, the file name and the output file, so nothing runs in the
// background until all three pass.
void ExportDialog::startExport()
{
    QString error;
    const QVector<PageSource> sources = chosenSources(&error);
    if (!error.isEmpty()) {
        exportStatus->setText(error);
        return;
    }
    const QString fileName = exportFileName->text().trimmed();
    if (fileName.isEmpty()) {
        exportStatus->setText(QStringLiteral("Name the file to write."));
        return;
    }
    if (!outputAccepted(fileName, sources))
        return;
    PageReader::Options options;
    options.dateOrder = DateOrder(exportDateOrder->currentData().toInt());
    exportStatus->setText(QStringLiteral("Reading %1 page(s)\u2026").arg(sources.size()));
    setBusy(true);
    // Shared pointers let the worker fill results that the completion callback then hands to the
    // dialog; neither holds the other.
    auto history = std::make_shared<PageSequence>();
    auto cleared = std::make_shared<ClearedMarking>();
    // The page on screen takes the marks of its file's folder.
    const QStringList markedFiles = filesRead(sources);
    // The source is copied so the worker never reads the dialog's members.
    const ClearedMarkingSource clearedSource = m_clearedSource;
    const ExportRun::Progress progress = progressFromWorker();
    runOnWorker(
        [history, cleared, sources, markedFiles, clearedSource, options, progress] {
            *history = PageSequence::scan(sources, options, progress);
            // Marks are read only after a successful scan, for the files read with the page's own
            // first.
            if (clearedSource && history->ok())
                *cleared = clearedSource(markedFiles);
        },
        [this, history, cleared] {
            m_history = history;
            m_cleared = cleared;
            scanFinished();
        });
}

QStringList ExportDialog::filesRead(const QVector<PageSource> &sources) const
{
    // The page on screen stands for its file, first.
    return (m_pageFile.isEmpty() ? QStringList() : QStringList {m_pageFile}) + filesOf(sources);
}

// The callback runs on the worker thread: it posts the progress to the dialog's thread, checks the
// QPointer again there in case the dialog has gone, and returns false once m_stop is set.
ExportRun::Progress ExportDialog::progressFromWorker()
{
    QPointer<ExportDialog> self(this);
    const auto stop = m_stop;
    return [self, stop](int done, int total) {
        if (self)
            QMetaObject::invokeMethod(self, [self, done, total] { if (self) self->showProgress(done, total); });
        return !*stop;
    };
}

bool ExportDialog::outputAccepted(const QString &fileName, const QVector<PageSource> &sources)
{
    // The files about to be read are passed along, so the output can be judged against them.
    const ExportOutput output = ExportOutput::inspect(fileName, filesRead(sources));
    if (output.way() == ExportOutput::Way::Refused) {
        exportStatus->setText(QStringLiteral("Nothing was written: %1").arg(output.error()));
        return false;
    }
    // Only replacing an existing file needs a yes; a refusal ends with its reason.
    if (output.way() == ExportOutput::Way::ReplaceFile
        && !askYesNo(this, QStringLiteral("%1 already exists.\nReplace it with the export?")
                               .arg(QDir::toNativeSeparators(fileName)),
                     windowTitle(), QMessageBox::Warning)) {
        exportStatus->setText(QStringLiteral("Nothing was written."));
        return false;
    }
    return true;
}

void ExportDialog::scanFinished()
{
    // A set stop flag means the dialog is closing, so nothing is shown or started.
    if (*m_stop)
        return; // cancelled: the dialog is closing
    if (!m_history->ok()) {
        setBusy(false);
        exportStatus->setText(*m_stop ? QString() : QStringLiteral("Nothing was written: %1").arg(m_history->error()));
        return;
    }
    // Problems from reading the pages and from reading the marks are confirmed together, in that
    // order.
    const QVector<PageProblem> problems = m_history->problems() + m_cleared->problems;
    if (!problems.isEmpty() && !confirmProblems(problems)) {
        setBusy(false);
        exportStatus->setText(QStringLiteral("Nothing was written."));
        return;
    }
    const auto format = ExportFormat(exportFormat->currentData().toInt());
    const QString fileName = exportFileName->text().trimmed();
    exportStatus->setText(QStringLiteral("Writing %1\u2026").arg(QDir::toNativeSeparators(fileName)));
    // The error text is shared so the worker can set it and the completion callback read it.
    auto error = std::make_shared<QString>();
    const std::shared_ptr<PageSequence> history = m_history;
    const MarkCleared markCleared = m_cleared->mark;
    const ExportRun::Progress progress = progressFromWorker();
    runOnWorker(
        [history, format, fileName, error, markCleared, progress] {
            *error = ExportRun::writeFile(*history, format, fileName, progress, markCleared);
        },
        [this, error, fileName] {
            // After a cancel nothing is reported, since the dialog is closing.
            if (*m_stop)
                return;
            // m_writtenFile is set only when the write succeeded, and writeFinished reads it only
            // then.
            if (error->isEmpty())
                m_writtenFile = fileName;
            writeFinished(*error);
        });
}

void ExportDialog::writeFinished(const QString &error)
{
    setBusy(false);
    if (!error.isEmpty()) {
        exportStatus->setText(QStringLiteral("Nothing was written: %1").arg(error));
        return;
    }
    const QVector<PageSummary> &pages = m_history->pages();
    // The total adds every page's transaction count; example: pages of 12 and 30 rows report 42
    // transactions from 2 pages.
    int transactions = 0;
    for (const PageSummary &page : pages)
        transactions += page.transactionCount;
    showMessage(this,
                QStringLiteral("%1 transaction(s) from %2 page(s) were exported to %3")
                    .arg(transactions)
                    .arg(pages.size())
                    .arg(QDir::toNativeSeparators(QFileInfo(m_writtenFile).absoluteFilePath())),
                windowTitle(), QMessageBox::Information);
    // The dialog closes only after the person has seen the message.
    accept();
}

// Shows all problems in one read-only list and returns true only if "Export anyway" is chosen;
// Escape or Cancel returns false.
bool ExportDialog::confirmProblems(const QVector<PageProblem> &problems)
{
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("exportProblemsDialog"));
    ask.setWindowTitle(QStringLiteral("Export"));
    auto *text = new QLabel(QStringLiteral("%1 problem(s) were found in the pages. Export anyway?").arg(problems.size()));
    auto *list = named(new QPlainTextEdit, "exportProblems");
    list->setReadOnly(true);
    QStringList lines;
    for (const PageProblem &problem : problems)
        lines.append(problem.text());
    list->setPlainText(lines.join(QLatin1Char('\n')));
    auto *buttons = new QDialogButtonBox;
    QPushButton *anyway = named(buttons->addButton(QStringLiteral("Export anyway"), QDialogButtonBox::AcceptRole),
                                "exportAnyway");
    named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "exportProblemsCancel");
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    auto *layout = new QVBoxLayout(&ask);
    layout->addWidget(text);
    layout->addWidget(list);
    layout->addWidget(buttons);
    anyway->setDefault(true);
    ask.resize(560, 320);
    QTimer::singleShot(0, anyway, [anyway] { anyway->setFocus(); }); // Enter exports, Escape cancels
    return ask.exec() == QDialog::Accepted;
}

// Each call replaces m_worker; the stages never overlap because the second starts from the first's
// completion.
void ExportDialog::runOnWorker(std::function<void()> work, std::function<void()> done)
{
    QThread *thread = QThread::create(std::move(work));
    thread->setParent(this); // the destructor waits for it, then it goes with the dialog
    m_worker = thread;
    // With the dialog as context, the finished slot runs on the dialog's thread, so done() may
    // touch widgets.
    connect(thread, &QThread::finished, this, [thread, done = std::move(done)] {
        thread->deleteLater();
        done();
    });
    thread->start();
}

void ExportDialog::setBusy(bool busy)
{
    // Every input and the Export button are disabled while busy; Cancel stays enabled so a run can
    // be stopped.
    for (QWidget *widget : std::initializer_list<QWidget *> {exportThisPage, exportPageFolder, exportChosenFolder,
                                                             exportFolderName, exportChooseFolder, exportFormat,
                                                             exportFileName, exportDateOrder, exportButton})
        widget->setEnabled(!busy);
    // Re-enabling all inputs would also enable the page-folder choice for a page without a file,
    // so its own rule is applied again.
    if (!busy)
        exportPageFolder->setEnabled(!m_pageFile.isEmpty());
    exportProgress->setVisible(busy);
    exportProgress->setValue(0);
}

void ExportDialog::showProgress(int done, int total)
{
    // A maximum of 0 would make QProgressBar show a busy indicator; example: a total of 0 gives a
    // maximum of 1 and an empty bar.
    exportProgress->setMaximum(qMax(total, 1));
    exportProgress->setValue(done);
}

// Waiting here means QDialog::reject only runs once no worker thread is still running.
void ExportDialog::reject()
{
    // Cancel while the worker runs stops it; the dialog closes once it has.
    if (m_worker && m_worker->isRunning()) {
        *m_stop = true;
        m_worker->wait();
    }
    QDialog::reject();
}

} // namespace quillane
