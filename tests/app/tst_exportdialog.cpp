// File > Export… on the register page, driven through the real widgets.
#include "LoggedInApplication.h"
#include "pages/TestPages.h"
#include "export/ExportDialog.h"
#include "common/AppInfo.h"
#include "statements/ReconciliationRecord.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QSettings>
#include <QtTest>

#include <functional>

using namespace quillane;
using namespace quillane::test;

namespace {

// Runs step on the modal window of this name once it is up and active
// (polling, as a user waits for a window to appear).
void whenModal(const QString &name, std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, step] {
        QWidget *modal = QApplication::activeModalWidget();
        // Only the named, visible modal counts: with another modal on top, such as a message box,
        // the tick returns without stopping and the next tick tries again.
        if (!modal || modal->objectName() != name || !modal->isVisible())
            return;
        // Keys go where the user's would: into the window once it is active.
        if (QApplication::activeWindow() != modal) {
            // Activation is asynchronous, so this tick only asks for it and leaves the check to a
            // later tick.
            modal->activateWindow();
            return;
        }
        // Stopping before the step matters: the step's QTRY macros and key clicks process events,
        // and a still-running timer could then fire again and run the step a second time.
        timer->stop();
        timer->deleteLater();
        // The step runs from inside the modal's own event loop, so a whenModal call made in it
        // chains a further step onto whatever window the step opens.
        step(modal);
    });
    timer->start();
}

void typeInto(QWidget *field, const QString &text)
{
    // The click gives the field focus. Ctrl+A then selects whatever it already holds, so the typed
    // text replaces the dialog's suggestion instead of being appended to it.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace

// Each test starts from init's logged-in application with OldPage1.cbk open. cleanup fails the
// test if any message box appeared that no queued answer was meant for.
class TestExportDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportsAfterProblemsAreAccepted_data();
    void exportsAfterProblemsAreAccepted();
    void cancelAtTheProblemsWritesNothing();
    void manyPagesShowProgress();
    void dateOrderIsRemembered();
    void refusesToWriteOverAPage_data();
    void refusesToWriteOverAPage();
    void asksBeforeReplacingAFile_data();
    void asksBeforeReplacingAFile();

private:
    // Alt+F, then T: the way a user reaches File > Export… from the keyboard.
    void openExportFromMenu();

    // Answers message boxes from queued keys or buttons and records each one it saw, so tests can
    // check their count and text afterwards.
    std::unique_ptr<MessageBoxAnswerer> m_boxes;
    std::unique_ptr<Application> m_app;
    // Holds the pages folder and every export target, and is made fresh for each test function and
    // each data row.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pages;
    // What writeChainedPages reported about the pages; init uses it for the expected starting
    // balance.
    TestFolder m_folder;
};

void TestExportDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_pages = m_dir->filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(m_pages));
    m_folder = writeChainedPages(m_pages);
    m_app = startLoggedIn();
    QVERIFY(m_app);
    m_boxes = std::make_unique<MessageBoxAnswerer>();
    // Queues OldPage1.cbk as the next file dialog's answer, so runOpenCommand opens that page
    // without waiting on a user.
    CommonDialog::answerNextWith(QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk")));
    m_app->registerPage()->runOpenCommand();
    // Field 1 showing the first page's starting balance is the sign that the page has loaded.
    QTRY_COMPARE(m_app->registerPage()->fieldText(1), m_folder.firstStartingBalance);
}

void TestExportDialog::cleanup()
{
    // Read before the reset, which destroys the answerer and its record. value(0) yields a default
    // Seen on an empty list, so the message expression is valid even when the check passes.
    const QList<MessageBoxAnswerer::Seen> unexpected = m_boxes ? m_boxes->unexpected() : QList<MessageBoxAnswerer::Seen>();
    m_boxes.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.value(0).text));
    m_app.reset();
}

void TestExportDialog::openExportFromMenu()
{
    frmCheck2 *page = m_app->registerPage();
    // Focus must be inside the register page for Alt+F to reach its menu bar.
    QWidget *field = page->field(RegisterGrid::field(2, RegisterGrid::Column::Description));
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    // Confirms the File menu is the popup before T is pressed, so T selects Export… and not an
    // item of some other menu.
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuFile"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_T);
}

void TestExportDialog::exportsAfterProblemsAreAccepted_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<int>("formatSteps"); // Down presses in the format list from CSV
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<int>("transactions"); // counted by marker
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QByteArray>("clearedMark");
    // The page's first row was reconciled: marked cleared with the first
    // page's opening, also when the page on screen stands for its file.
    QTest::newRow("this page as CSV") << false << 0 << "csv"
                                      << QByteArray("date,check number,description,payment,deposit,balance,page,row,amount,cleared")
                                      << 1 + 4 + 1 << QByteArray(",OldPage1.cbk,") // opening, rows, note
                                      << QByteArray(",yes\r\n");
    // Three Down presses from CSV reach the journal format. The 35 markers are 4 plus 31 comment
    // lines, one per exported row, and " * " is the cleared flag expected on two lines.
    QTest::newRow("the folder as a journal") << true << 3 << "journal"
                                             << QByteArray("; Register pages, exported by Quillane") << 4 + 31
                                             << QByteArray("\n    ; ") // each row's page and row
                                             << QByteArray(" * ");
}

void TestExportDialog::exportsAfterProblemsAreAccepted()
{
    QFETCH(bool, wholeFolder);
    QFETCH(int, formatSteps);
    QFETCH(QString, extension);
    QFETCH(QByteArray, firstLine);
    QFETCH(int, transactions);
    QFETCH(QByteArray, marker);
    QFETCH(QByteArray, clearedMark);
    // A finished reconciliation that cleared OldPage1.cbk row 1. It is appended to the pages'
    // record so the export can mark that row cleared.
    Reconciliation done;
    done.statementFile = QStringLiteral("March.qif");
    done.periodStart = QDate(2026, 3, 1);
    done.periodEnd = QDate(2026, 3, 5);
    done.finished = QDate(2026, 3, 6);
    done.cleared = {{QStringLiteral("OldPage1.cbk"), 1, QDate(2026, 3, 1), Decimal::fromUnits(-8642, 2),
                     QStringLiteral("101"), {}}};
    // An empty string from append means the record was written.
    QCOMPARE(ReconciliationRecord::append(m_pages, done), QString());
    const QString target = m_dir->filePath(QStringLiteral("out"));
    QString problemsSeen;
    bool dialogSeen = false;
    // The single message box expected is the report of where the export went. Return dismisses it.
    m_boxes->answerNextWithKey(Qt::Key_Return); // where the export went

    // The problems step is registered before Export is pressed: the problems dialog opens inside
    // that key press, and its poller must already be running to answer it.
    whenModal(QStringLiteral("ExportDialog"), [&](QWidget *dialog) {
        dialogSeen = true;
        // The cast relies on whenModal having matched the object name ExportDialog.
        auto *export_ = static_cast<ExportDialog *>(dialog);
        if (wholeFolder)
            QTest::mouseClick(export_->exportPageFolder, Qt::LeftButton);
        export_->exportFormat->setFocus();
        for (int i = 0; i < formatSteps; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Checks that the dialog set the suggested name's suffix to match the chosen format before
        // the test types over it.
        QCOMPARE(QFileInfo(export_->exportFileName->text()).suffix(), extension);
        typeInto(export_->exportFileName, target + QLatin1Char('.') + extension);
        whenModal(QStringLiteral("exportProblemsDialog"), [&](QWidget *problems) {
            // The text is only captured here and checked after the dialogs close, because a
            // failing QVERIFY inside a lambda would only return from the lambda.
            problemsSeen = problems->findChild<QPlainTextEdit *>(QStringLiteral("exportProblems"))->toPlainText();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Export anyway"
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Export"
    });
    openExportFromMenu();
    QTRY_VERIFY(dialogSeen);
    // 20 seconds allows for the export to finish writing; no modal left means the result box has
    // been answered too.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);

    QVERIFY2(problemsSeen.contains(QStringLiteral("OldPage1.cbk, row 3: a note without an amount")),
             qPrintable(problemsSeen));
    // Exactly one box: anything else, such as an error, would appear here as a second entry.
    QCOMPARE(m_boxes->seen().size(), 1);
    QVERIFY2(m_boxes->seen().first().text.endsWith(QStringLiteral(" were exported to %1.%2").arg(target, extension)),
             qPrintable(m_boxes->seen().first().text));
    QFile file(target + QLatin1Char('.') + extension);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray content = file.readAll();
    QVERIFY2(content.startsWith(firstLine), content.left(200).constData());
    QCOMPARE(int(content.count(marker)), transactions);
    // An empty clearedMark skips the count. Both rows of this table give two matches, one for the
    // opening and one for row 1.
    if (!clearedMark.isEmpty())
        QCOMPARE(int(content.count(clearedMark)), 2);
}

void TestExportDialog::cancelAtTheProblemsWritesNothing()
{
    const QString target = m_dir->filePath(QStringLiteral("nothing.csv"));
    bool problemsSeen = false;
    whenModal(QStringLiteral("ExportDialog"), [&](QWidget *dialog) {
        auto *export_ = static_cast<ExportDialog *>(dialog);
        typeInto(export_->exportFileName, target);
        // Escape at the problems dialog returns to the export dialog, which a third step then
        // closes with Escape as well.
        whenModal(QStringLiteral("exportProblemsDialog"), [&](QWidget *) {
            problemsSeen = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // "Cancel"
            whenModal(QStringLiteral("ExportDialog"), [](QWidget *) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
        });
        // Return presses Export, which opens the problems dialog handled above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    openExportFromMenu();
    QTRY_VERIFY_WITH_TIMEOUT(problemsSeen, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    QVERIFY(!QFile::exists(target));
    // No file starting with "nothing", hidden ones included, proves that no partial or temporary
    // output was left behind.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("nothing*")}, QDir::Files | QDir::Hidden), QStringList());
}

void TestExportDialog::manyPagesShowProgress()
{
    const QString folder = m_dir->filePath(QStringLiteral("many"));
    QVERIFY(QDir().mkpath(folder));
    // One page text with a single row, saved 400 times, gives the exporter many small files to
    // read.
    const QStringList texts
        = pageTexts(QStringLiteral("0"), {{QStringLiteral("1"), QStringLiteral("3/1/2026"), QStringLiteral("x"), QStringLiteral("1"), {}, {}}});
    for (int i = 0; i < 400; ++i)
        savePage(QDir(folder).filePath(QStringLiteral("Page%1.cbk").arg(i)), texts);
    const QString target = m_dir->filePath(QStringLiteral("many.qif"));
    m_boxes->answerNextWithKey(Qt::Key_Return);
    // Holds the highest value the bar reached while visible; above zero shows that the dialog
    // updated during the export.
    int progressSeen = 0; // the bar moves only if the window works while pages are read
    whenModal(QStringLiteral("ExportDialog"), [&](QWidget *dialog) {
        auto *export_ = static_cast<ExportDialog *>(dialog);
        QTest::mouseClick(export_->exportChosenFolder, Qt::LeftButton);
        typeInto(export_->exportFolderName, folder);
        export_->exportFormat->setFocus();
        // Two Down presses from CSV choose the format whose output the final count reads by
        // "\n^\n", the QIF end-of-record line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        typeInto(export_->exportFileName, target);
        // Parented to the dialog, so the watch dies with it. Sampling every millisecond catches
        // intermediate values before the export ends.
        auto *watch = new QTimer(dialog);
        connect(watch, &QTimer::timeout, [&, export_] {
            if (export_->exportProgress->isVisible())
                progressSeen = std::max(progressSeen, export_->exportProgress->value());
        });
        watch->start(1);
        whenModal(QStringLiteral("exportProblemsDialog"), [&](QWidget *) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    openExportFromMenu();
    // Waits for both conditions, with 60 seconds to cover reading 400 pages; the file existing
    // alone could mean it is still being written.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && QFile::exists(target), 60000);
    QVERIFY2(progressSeen > 0, "the progress bar moved");
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One transaction per page gives 400 record ends.
    QCOMPARE(int(file.readAll().count("\n^\n")), 400);
}

// The order chosen is the one the dialog offers next time, in this run and
// the next (the settings file).
void TestExportDialog::dateOrderIsRemembered()
{
    // -1 means "not yet seen". Each chooseWith resets nothing itself, so the test sets seen back
    // to -1 before the next call.
    int seen = -1;
    const auto chooseWith = [&](Qt::Key key) {
        // Records the index the dialog opened with before the key changes it, so seen reports what
        // was remembered from the previous run.
        whenModal(QStringLiteral("ExportDialog"), [&seen, key](QWidget *dialog) {
            auto *export_ = static_cast<ExportDialog *>(dialog);
            seen = export_->exportDateOrder->currentIndex();
            export_->exportDateOrder->setFocus();
            // Escape closes the combo's popup or the dialog; it is always the last key so the
            // dialog is dismissed.
            if (key != Qt::Key_Escape) // Escape alone: look, change nothing
                QTest::keyClick(QApplication::focusWidget(), key);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QWidget *window = m_app->registerPage()->window();
        // The previous dialog leaves activation elsewhere, and Alt+F only reaches the menu once
        // the page's window is active.
        window->activateWindow(); // back from the dialog, as a user's click would
        QTRY_VERIFY(window->isActiveWindow());
        openExportFromMenu();
        QTRY_VERIFY_WITH_TIMEOUT(seen >= 0 && !QApplication::activeModalWidget(), 10000);
    };
    // Opens on index 0. Down selects index 1, day first, which is stored as "day-first".
    chooseWith(Qt::Key_Down); // en_US: month first, then day first is chosen
    QCOMPARE(seen, 0);
    seen = -1;
    // Reads the settings store directly, under the application's title, to show that the choice
    // reached the settings file and not only memory.
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kApplicationTitle));
    QCOMPARE(stored.value(QStringLiteral("Dates/order")).toString(), QStringLiteral("day-first"));
    // Opens on 1, the stored choice. Up goes back to 0.
    chooseWith(Qt::Key_Up);
    QCOMPARE(seen, 1);
    seen = -1;
    // Escape alone opens on 0, so the Up from the previous call was stored too.
    chooseWith(Qt::Key_Escape);
    QCOMPARE(seen, 0);
}

void TestExportDialog::refusesToWriteOverAPage_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<QString>("output"); // in the pages' folder
    QTest::addColumn<QString>("reason");
    // Each row names a file in the pages' folder. The last row refuses a page that is not being
    // exported because it is still a register page.
    QTest::newRow("this page's own file") << false << "OldPage1.cbk" << "is one of the files being exported";
    QTest::newRow("a page of the folder exported") << true << "OldPage2.cbk" << "is one of the files being exported";
    QTest::newRow("another page, this page exported") << false << "OldPage2.cbk" << "is a register page";
}

// Refused at once, the reason in the dialog, the page untouched, and no
// question asked: there is nothing to agree to.
void TestExportDialog::refusesToWriteOverAPage()
{
    QFETCH(bool, wholeFolder);
    QFETCH(QString, output);
    QFETCH(QString, reason);
    const QString page = QDir(m_pages).filePath(output);
    // An empty result means the file was missing or unreadable, which the next line rules out, so
    // comparing after proves that the page was not changed.
    const QByteArray before = [&] { QFile f(page); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }();
    QVERIFY(!before.isEmpty());
    QString status;
    whenModal(QStringLiteral("ExportDialog"), [&](QWidget *dialog) {
        auto *export_ = static_cast<ExportDialog *>(dialog);
        if (wholeFolder)
            QTest::mouseClick(export_->exportPageFolder, Qt::LeftButton);
        typeInto(export_->exportFileName, page);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Export"
        // The refusal shows in the dialog's status label while the dialog stays open, so the step
        // waits for it there before closing with Escape.
        QTRY_VERIFY(!export_->exportStatus->text().isEmpty());
        status = export_->exportStatus->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    openExportFromMenu();
    QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty() && !QApplication::activeModalWidget(), 20000);
    QVERIFY2(status.startsWith(QStringLiteral("Nothing was written: ")) && status.contains(reason), qPrintable(status));
    // The refusal asks nothing: no message box at all.
    QVERIFY(m_boxes->seen().isEmpty());
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestExportDialog::asksBeforeReplacingAFile_data()
{
    QTest::addColumn<Qt::Key>("answer"); // typed into the question
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << Qt::Key_Y << true;
    QTest::newRow("no") << Qt::Key_N << false;
    QTest::newRow("escape") << Qt::Key_Escape << false;
}

void TestExportDialog::asksBeforeReplacingAFile()
{
    QFETCH(Qt::Key, answer);
    QFETCH(bool, replaced);
    // The file is written and closed before the dialog opens, so the replace question has
    // something to ask about.
    const QString target = m_dir->filePath(QStringLiteral("existing.csv"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an older export\n");
    }
    // First answer: to the replace question. After Yes, a second box reports where the export
    // went.
    m_boxes->answerNextWithKey(answer);
    if (replaced)
        m_boxes->answerNextWithKey(Qt::Key_Return); // where it went
    QString status;
    whenModal(QStringLiteral("ExportDialog"), [&](QWidget *dialog) {
        auto *export_ = static_cast<ExportDialog *>(dialog);
        typeInto(export_->exportFileName, target);
        if (replaced) {
            // The problems dialog only comes up once replacing is agreed to.
            whenModal(QStringLiteral("exportProblemsDialog"), [](QWidget *) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Export"
        if (!replaced) {
            QTRY_VERIFY(!export_->exportStatus->text().isEmpty());
            status = export_->exportStatus->text();
            // The question gone, the user comes back to the dialog and closes it.
            dialog->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            QWidget *focused = QApplication::focusWidget();
            // Escape goes to the focused widget when it belongs to the dialog, and otherwise to
            // the dialog itself, so it always lands in the export dialog.
            QTest::keyClick(focused && focused->window() == dialog ? focused : dialog, Qt::Key_Escape);
        }
    });
    openExportFromMenu();
    // No pending answers means every queued key was used by a box that actually appeared.
    QTRY_VERIFY_WITH_TIMEOUT(m_boxes->pendingAnswers() == 0 && !QApplication::activeModalWidget(), 20000);
    QVERIFY(!m_boxes->seen().isEmpty());
    QVERIFY2(m_boxes->seen().first().text.contains(target + QStringLiteral(" already exists")),
             qPrintable(m_boxes->seen().first().text));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    if (replaced) {
        QVERIFY2(content.startsWith("date,check number,"), content.left(100).constData());
        QCOMPARE(m_boxes->seen().size(), 2);
        QVERIFY2(m_boxes->seen().last().text.endsWith(QStringLiteral(" were exported to %1").arg(target)),
                 qPrintable(m_boxes->seen().last().text));
    } else {
        QCOMPARE(content, QByteArray("an older export\n"));
        // After No or Escape, the status gives the plain refusal with no reason attached.
        QCOMPARE(status, QStringLiteral("Nothing was written."));
        QCOMPARE(m_boxes->seen().size(), 1);
    }
}

QUILLANE_TEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
