// The card page's Open and Save As, and how they name the file in the file
// encryption window.
#include "CryptoTestSupport.h"
#include "PasswordAgainTyper.h"
#include "cardsafe/FileCryptRun.h"
#include "cardsafe/clsCrypto.h"
#include "cardsafe/frmCheck4.h"
#include "cardsafe/frmmainFileEncript.h"
#include "fieldfile/NamedFieldFile.h"
#include "shell/CommonDialog.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

// The exact reminder text that follows each Save As, whether the save worked or failed.
const char kReminder[] = "Don't forget to Encrypt this file when your done saving it.";
// The exact question asked when leaving the page while the table holds unsaved changes.
const char kLeaveQuestion[] = "Save changes to the card table?";

// Types into a cell as the user does: a click into it, then the keys.
void typeInto(QWidget *cell, const QString &text)
{
    QTest::mouseClick(cell, Qt::LeftButton);
    QTest::keyClicks(cell, text);
}

// Every cell's text, for comparing whole pages.
QStringList cells(const frmCheck4 &page)
{
    QStringList texts;
    // Cells 1 to 160 are the whole table: fill writes 1 to 155, and the tests put titles in 156 to
    // 160.
    for (int cell = 1; cell <= 160; ++cell)
        texts.append(page.fieldText(cell));
    return texts;
}

// Leaves the five title cells 156 to 160 untouched. For example, stem "x" puts "x 7" into cell 7.
void fill(frmCheck4 &page, const QString &stem)
{
    for (int cell = 1; cell <= 155; ++cell)
        page.setFieldText(cell, QStringLiteral("%1 %2").arg(stem).arg(cell));
}

// Read and write for the owner, with Qt's matching current-user flags, and nothing for group or
// others.
QFileDevice::Permissions ownerOnly()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

// Writes a named-field file with keys Name1 to NameN. For example, keys 3 and stem "old" give the
// values old1, old2 and old3. A failing QVERIFY here returns only from this helper, not from the
// calling test.
void saveSet(const QString &path, int keys, const QString &stem)
{
    NamedFieldSet set;
    for (int key = 1; key <= keys; ++key)
        set.write(NamedFieldSet::nameKey(key), QStringLiteral("%1%2").arg(stem).arg(key));
    QVERIFY(NamedFieldFile::save(set, path).ok());
}

} // namespace

// Drives a shown frmCheck4 through its menu actions and buttons while CommonDialog and
// MessageBoxAnswerer supply scripted answers. Each test then inspects the files, the cells, the
// boxes shown and the encryption window.
class TestCardPageFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveAsNamesTheFileAndReminds();
    void saveAsReplacesAnOwnerOnlyFile();
    void failedSaveAsSaysWhy();
    void titlesRoundTrip();
    void openFillsEveryCell_data();
    void openFillsEveryCell();
    void openFailsWithoutChange_data();
    void openFailsWithoutChange();
    void encryptedFileIsNamedForDecrypting();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void windowRunDisablesThePageButton_data();
    void windowRunDisablesThePageButton();
    void leavingWithUnsavedChangesAsks_data();
    void leavingWithUnsavedChangesAsks();
    void questionSaveOffersTheLastFileName_data();
    void questionSaveOffersTheLastFileName();

private:
    frmCheck4 &page() { return *m_page; }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Returns a placeholder name when no window exists, so QCOMPARE reports a mismatch instead of
    // dereferencing null.
    QString windowFileName() const
    {
        frmmainFileEncript *window = frmmainFileEncript::existing();
        return window ? window->fileName() : QStringLiteral("<no window>");
    }

    std::unique_ptr<QTemporaryDir> m_dir; // one per test function
    std::unique_ptr<frmCheck4> m_page;
};

void TestCardPageFiles::initTestCase()
{
    // libsodium must be initialised before any test encrypts or draws random bytes.
    QVERIFY(sodium_init() >= 0);
    // The test key-derivation cost holds for every test in this binary.
    clsCrypto::setKdfCostForTesting(kTestKdfCost);
}

void TestCardPageFiles::init()
{
    // The assignment destroys the previous test's directory and its contents before making a new
    // one, for each test function and data row.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_page = std::make_unique<frmCheck4>();
    m_page->show();
    m_page->activate();
}

void TestCardPageFiles::cleanup()
{
    // Each scripted file-dialog answer must have been used; a leftover one means a dialog the test
    // expected never opened.
    QVERIFY(!CommonDialog::hasScriptedAnswers());
    m_page.reset(); // takes the encryption window with it
    // The next test must start without a window, which the "no window yet" rows of
    // cancelledDialogsChangeNothing depend on.
    QVERIFY(!frmmainFileEncript::existing());
}

// Save As, accepted at its proposed name, writes a private CreditCard.ccf, names it in the
// still-hidden encryption window and shows exactly one reminder.
void TestCardPageFiles::saveAsNamesTheFileAndReminds()
{
    fill(page(), "4111 1111 1111");
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    // Accepts the dialog with the name it proposes, which the request below shows to be
    // CreditCard.
    CommonDialog::acceptNext();
    page().mnuSave->trigger();

    const CommonDialog::Request request = CommonDialog::lastRequest();
    QVERIFY(request.save);
    QCOMPARE(request.fileName, QStringLiteral("CreditCard"));
    QCOMPARE(request.title, QStringLiteral("Save ccf (CreditCard) files only"));
    QCOMPARE(request.filter,
        QStringLiteral("CreditCard files (*.ccf)|*.ccf|text files (*.Doc)|*.Doc|All files(*.*)|*.*"));

    // The accepted proposal lands in Documents under homePath() with .ccf added. It lies outside
    // the temporary directory, so the test removes it at the end.
    const QString saved = QDir(homePath()).filePath("Documents/CreditCard.ccf");
    QVERIFY(QFile::exists(saved));
    QCOMPARE(QFile::permissions(saved), ownerOnly());
    QCOMPARE(windowFileName(), saved);
    QVERIFY(!frmmainFileEncript::existing()->isVisible()); // named, not shown

    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).text, QString::fromLatin1(kReminder));
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("1.Quillane"));
    QCOMPARE(boxes.seen().at(0).icon, QMessageBox::NoIcon);

    // Exactly Name1..Name160, each from the cell of its number.
    const FieldFileLoadResult loaded = NamedFieldFile::load(saved);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.set()->size(), 160);
    for (int cell = 1; cell <= 160; ++cell)
        QCOMPARE(loaded.set()->read(NamedFieldSet::nameKey(cell)), page().fieldText(cell));
    QVERIFY(QFile::remove(saved));
}

void TestCardPageFiles::saveAsReplacesAnOwnerOnlyFile()
{
    // A file that others could read becomes private once card data goes in.
    const QString target = path("shared.ccf");
    // There are only three old keys, so reading "new 1" from Name1 afterwards shows that the file
    // was rewritten.
    saveSet(target, 3, "old");
    // Opens the file to group and others, so the later check shows that the save took those
    // permissions away.
    QVERIFY(QFile::setPermissions(target, ownerOnly() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    fill(page(), "new");
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    CommonDialog::answerNextWith(target);
    page().mnuSave->trigger();
    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(QFile::permissions(target), ownerOnly());
    QCOMPARE(NamedFieldFile::load(target).set()->read("Name1"), QStringLiteral("new 1"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { "shared.ccf" }); // no leftovers
}

// Saving into a folder that does not exist fails with a warning naming the native path. The
// reminder still follows.
void TestCardPageFiles::failedSaveAsSaysWhy()
{
    const QString target = path("no-such-folder/cards.ccf");
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    // Two answers are queued: one for the failure warning and one for the reminder.
    boxes.answerNext();
    CommonDialog::answerNextWith(target);
    page().mnuSave->trigger();

    QVERIFY(!QFile::exists(target));
    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(boxes.seen().size(), 2); // why it failed, then the reminder as after every save
    const MessageBoxAnswerer::Seen &box = boxes.seen().at(0);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("1.Quillane"));
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(target)), qPrintable(box.text));
    QVERIFY2(box.text.contains("could not be saved"), qPrintable(box.text));
    // The failure text must not contain the encryption reminder.
    QVERIFY(!box.text.contains("Encrypt"));
    const MessageBoxAnswerer::Seen &reminder = boxes.seen().at(1);
    QCOMPARE(reminder.text, QString::fromLatin1(kReminder));
    QCOMPARE(reminder.title, QStringLiteral("1.Quillane"));
    QCOMPARE(reminder.icon, QMessageBox::NoIcon);
}

// Titles with leading blanks, CR LF breaks, an empty title and trailing blanks come back exactly
// after a save, a clear and an open.
void TestCardPageFiles::titlesRoundTrip()
{
    const QString file = path("titles.ccf");
    const QStringList titles
        = { "Card", "  Account\r\nNumber\r\n", "", "Phone\r\n\r\n", "\r\n   Expires 12/27  \r\n" };
    for (int i = 0; i < titles.size(); ++i)
        page().setFieldText(156 + i, titles.at(i));
    // Runs after the titles are set; fill writes only cells 1 to 155, so the titles stay and
    // before holds all 160 cells.
    fill(page(), "x");
    const QStringList before = cells(page());

    MessageBoxAnswerer boxes;
    boxes.answerNext();
    CommonDialog::answerNextWith(file);
    page().mnuSave->trigger();
    // ComClear asks before clearing; Yes lets it empty every cell, which the next line checks.
    boxes.answerNext(QMessageBox::Yes);
    page().ComClear->click();
    QCOMPARE(cells(page()), QStringList(160, QString()));

    // Reopens the same file through the Open dialog.
    CommonDialog::answerNextWith(file);
    page().mnuOpen->trigger();
    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(boxes.seen().size(), 2); // the reminder and the question, nothing from Open
    QCOMPARE(cells(page()), before);
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(page().fieldText(156 + i), titles.at(i));
}

// A card file holds 160 keys and a register page file holds 225; Open takes Name1 to Name160 from
// either.
void TestCardPageFiles::openFillsEveryCell_data()
{
    QTest::addColumn<int>("keys");
    QTest::newRow("card file") << 160;
    QTest::newRow("register page file") << 225;
}

void TestCardPageFiles::openFillsEveryCell()
{
    QFETCH(int, keys);
    // No extension, for example "page225", so Open does not depend on the .ccf name.
    const QString file = path(QStringLiteral("page%1").arg(keys));
    saveSet(file, keys, "v");
    MessageBoxAnswerer boxes;
    CommonDialog::answerNextWith(file);
    page().mnuOpen->trigger();

    const CommonDialog::Request request = CommonDialog::lastRequest();
    QVERIFY(!request.save);
    // Open proposes no file name, unlike Save As, which proposes CreditCard.
    QCOMPARE(request.fileName, QString());
    QCOMPARE(request.title, QStringLiteral("CreditCard files only"));
    QCOMPARE(request.filter,
        QStringLiteral("CreditCard files (*.ccf)|*.ccf|text files (*.txt)|*.txt|All files(*.*)|*.*"));

    // A good file opens without any box.
    QVERIFY(boxes.seen().isEmpty());
    for (int cell = 1; cell <= 160; ++cell)
        QCOMPARE(page().fieldText(cell), QStringLiteral("v%1").arg(cell));
    // The opened path becomes the encryption window's file name.
    QCOMPARE(windowFileName(), file);
}

// Each row is a file that Open must reject with one warning, leaving cells and titles as they
// were.
void TestCardPageFiles::openFailsWithoutChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "keys:N" for a named-field file with Name1..NameN
    QTest::addColumn<QString>("message");
    QTest::newRow("calibration file") << "offset.cal" << QByteArray("keys:1")
                                      << "offset.cal is not a Quillane card table.";
    QTest::newRow("one key short") << "short.ccf" << QByteArray("keys:159")
                                   << "short.ccf is not a Quillane card table.";
    QTest::newRow("text file") << "notes.txt" << QByteArray("Visa 4111 1111 1111 1111\r\n")
                               << "notes.txt is not a Quillane card table.";
    QTest::newRow("empty file") << "empty.ccf" << QByteArray() << "empty.ccf is not a Quillane card table.";
    // Nothing is written for this row, so the path does not exist and the message gives the cause.
    QTest::newRow("missing file") << "missing.ccf" << QByteArray("missing")
                                  << "missing.ccf could not be opened.\r\n\r\nNo such file.";
}

void TestCardPageFiles::openFailsWithoutChange()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString file = path(name);
    // "keys:N" builds a named-field file, for example "keys:159" gives Name1 to Name159. The
    // "missing" row writes nothing, and any other content is written raw.
    if (content.startsWith("keys:"))
        saveSet(file, content.mid(5).toInt(), "v");
    else if (content != "missing")
        writeBytes(file, content);
    fill(page(), "kept");
    // A multi-line title must also survive the rejected Open.
    page().setFieldText(158, "My\r\ncompany");
    const QStringList before = cells(page());

    MessageBoxAnswerer boxes;
    boxes.answerNext();
    CommonDialog::answerNextWith(file);
    page().mnuOpen->trigger();
    QCOMPARE(boxes.seen().size(), 1);
    QVERIFY(boxes.unexpected().isEmpty());
    QFETCH(QString, message);
    QCOMPARE(boxes.seen()[0].text, message);
    QCOMPARE(boxes.seen()[0].icon, QMessageBox::Warning);
    QCOMPARE(cells(page()), before);
    // Even a rejected or missing file becomes the window's file name.
    QCOMPARE(windowFileName(), file);
    QCOMPARE(QFile::exists(file), content != "missing"); // a read creates nothing
}

// Open refuses an encrypted card file without touching the cells or the file's bytes. Decrypt File
// then shows the window with that path and Encrypt disabled.
void TestCardPageFiles::encryptedFileIsNamedForDecrypting()
{
    const QString file = path("wallet.ccf");
    saveSet(file, 160, "secret");
    CryptoMessages messages;
    // Replaced leaves the encrypted bytes at the same path, which readBytes then captures.
    QCOMPARE(FileCryptRun::encrypt(file, "pass word", messages.reporter()).outcome,
        FileCryptRun::Outcome::Replaced);
    const QByteArray encrypted = readBytes(file);
    fill(page(), "kept");
    const QStringList before = cells(page());

    MessageBoxAnswerer boxes;
    boxes.answerNext();
    CommonDialog::answerNextWith(file);
    page().mnuOpen->trigger();
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen()[0].text,
        QStringLiteral("This card file is encrypted. Decrypt it first with Decrypt File."));
    QCOMPARE(cells(page()), before);
    // Open only read the file.
    QCOMPARE(readBytes(file), encrypted);

    // Decrypt File then comes up with the file already named.
    QTest::mouseClick(page().ComDe, Qt::LeftButton);
    frmmainFileEncript *window = frmmainFileEncript::existing();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->fileName(), file);
    // With an encrypted file named, only decrypting is offered.
    QVERIFY(!window->findChild<QPushButton *>("cmdEncrypt")->isEnabled());
}

// Four rows: Open or Save As, each with and without an encryption window already named.
void TestCardPageFiles::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("windowExists");
    QTest::newRow("Open, no window yet") << false << false;
    QTest::newRow("Open, window named") << false << true;
    QTest::newRow("Save As, no window yet") << true << false;
    QTest::newRow("Save As, window named") << true << true;
}

void TestCardPageFiles::cancelledDialogsChangeNothing()
{
    QFETCH(bool, saving);
    QFETCH(bool, windowExists);
    const QString named = path("named.ccf");
    // instance, given the page as parent, makes the window, and the preset name gives the cancel
    // something to leave alone.
    if (windowExists)
        frmmainFileEncript::instance(m_page.get())->setFileName(named);
    // What a cancelled Save As could have written over.
    const QString preset = QDir(homePath()).filePath("Documents/CreditCard.ccf");
    // It must not exist beforehand, or the later check could not tell a write from a leftover
    // file.
    QVERIFY(!QFile::exists(preset));
    fill(page(), "kept");
    const QStringList before = cells(page());

    MessageBoxAnswerer boxes;
    // Cancels the next file dialog, whichever of Open or Save As brings it up.
    CommonDialog::cancelNext();
    (saving ? page().mnuSave : page().mnuOpen)->trigger();
    QVERIFY(boxes.seen().isEmpty()); // no reminder either
    QCOMPARE(cells(page()), before);
    QVERIFY(!QFile::exists(preset));
    // Nothing is written into the temporary directory either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    if (windowExists)
        QCOMPARE(windowFileName(), named);
    else
        QVERIFY(!frmmainFileEncript::existing());
}

// Encrypting or decrypting from the window disables the page's run and exit controls until the run
// ends. Two rows use a window made and shown by another parent before this page existed.
void TestCardPageFiles::windowRunDisablesThePageButton_data()
{
    QTest::addColumn<bool>("encrypting");
    QTest::addColumn<bool>("windowLeftOpen");
    QTest::newRow("encrypt") << true << false;
    QTest::newRow("decrypt") << false << false;
    QTest::newRow("encrypt, window left by an earlier page") << true << true;
    QTest::newRow("decrypt, window left by an earlier page") << false << true;
}

void TestCardPageFiles::windowRunDisablesThePageButton()
{
    QFETCH(bool, encrypting);
    QFETCH(bool, windowLeftOpen);
    // The frame owns the window in the application, so it outlives a page.
    std::unique_ptr<QWidget> frame;
    // The window is shown before the page exists, so the new page, which replaces the one from
    // init, must find it rather than make its own.
    if (windowLeftOpen) {
        frame = std::make_unique<QWidget>();
        frmmainFileEncript::instance(frame.get())->show();
        m_page = std::make_unique<frmCheck4>();
        m_page->show();
    }
    const QString file = path("run.ccf");
    fill(page(), "run");
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    CommonDialog::answerNextWith(file);
    page().mnuSave->trigger();
    // For the decrypt rows the saved file is encrypted first, with the same password "pw" that the
    // window is given below.
    if (!encrypting) {
        CryptoMessages messages;
        QCOMPARE(
            FileCryptRun::encrypt(file, "pw", messages.reporter()).outcome, FileCryptRun::Outcome::Replaced);
    }

    // Only a window that is not already shown is opened from the page: ComDecrypt when encrypting,
    // ComDe when decrypting.
    if (!windowLeftOpen)
        QTest::mouseClick(encrypting ? page().ComDecrypt : page().ComDe, Qt::LeftButton);
    frmmainFileEncript *window = frmmainFileEncript::existing();
    // Whether it was opened from the page or left by the frame, the window carries the path of the
    // page's last Save As.
    QCOMPARE(window->fileName(), file);
    window->findChild<QLineEdit *>("txtPassword")->setText("pw");
    auto *action = window->findChild<QPushButton *>(encrypting ? "cmdEncrypt" : "cmdDecrypt");
    // The gate lets the test wait until the run is held and release it later, so the controls can
    // be checked mid-run. The typer answers the repeat-password box.
    RunGate gate;
    PasswordAgainTyper again;
    QTest::mouseClick(action, Qt::LeftButton);
    QVERIFY(gate.waitUntilHeld());
    // During the run nothing on the page may start another or end the program.
    QVERIFY(!page().ComDecrypt->isEnabled());
    QVERIFY(!page().ComDe->isEnabled());
    QVERIFY(!page().Command1->isEnabled());
    QVERIFY(!page().mnuExit->isEnabled());
    // Clicks on the disabled buttons must neither start a second run nor close the page.
    QTest::mouseClick(page().ComDecrypt, Qt::LeftButton);
    QTest::mouseClick(page().Command1, Qt::LeftButton);
    QVERIFY(m_page->isVisible());
    gate.release();

    // Waits in the event loop until the released run has finished.
    QTRY_VERIFY(page().Command1->isEnabled());
    QVERIFY(boxes.unexpected().isEmpty());
    QVERIFY(page().mnuExit->isEnabled());
    // After the run only the opposite button is enabled: ComDe after encrypting, ComDecrypt after
    // decrypting.
    QCOMPARE(page().ComDecrypt->isEnabled(), !encrypting);
    QCOMPARE(page().ComDe->isEnabled(), encrypting);
    QVERIFY(QFile::remove(file));
    // The page goes before the frame, which parents the window in the left-open rows.
    m_page.reset();
    frame.reset();
}

// There are four ways off the page, each with five cases. Only a table that still differs from its
// saved state asks, and only Cancel keeps the page.
void TestCardPageFiles::leavingWithUnsavedChangesAsks_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed"); // into row 1's card name, then erased again if "typed, erased"
    QTest::addColumn<QMessageBox::StandardButton>("answer"); // NoButton: no question expected
    QTest::addColumn<bool>("leaves");
    const QStringList ways = { "Exit", "Ctrl+E", "File > Exit", "close box" };
    for (const QString &way : ways) {
        const QByteArray w = way.toUtf8();
        // Row names such as "Exit, Save" are built from the way and the case.
        QTest::addRow("%s, nothing typed", w.constData()) << way << QString() << QMessageBox::NoButton << true;
        // The text is typed and then deleted with one Backspace per character, so the table is
        // back to where it started.
        QTest::addRow("%s, typed and erased", w.constData())
            << way << QStringLiteral("erased") << QMessageBox::NoButton << true;
        QTest::addRow("%s, Save", w.constData()) << way << QStringLiteral("Visa") << QMessageBox::Save << true;
        QTest::addRow("%s, Discard", w.constData())
            << way << QStringLiteral("Visa") << QMessageBox::Discard << true;
        QTest::addRow("%s, Cancel", w.constData())
            << way << QStringLiteral("Visa") << QMessageBox::Cancel << false;
    }
}

// Typed rows are never dropped by a habit: every way off the page asks while
// the table holds what no saved file holds.
void TestCardPageFiles::leavingWithUnsavedChangesAsks()
{
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, leaves);
    // Shortcuts reach an active page only.
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    QWidget *cell = page().field(1);
    typeInto(cell, typed);
    if (typed == QLatin1String("erased")) {
        for (int i = 0; i < typed.size(); ++i)
            QTest::keyClick(cell, Qt::Key_Backspace);
    }
    // The table is unsaved only if typed text remains, so the erased rows count as unchanged and
    // expect no question.
    QCOMPARE(page().hasUnsavedChanges(), answer != QMessageBox::NoButton);

    // Save from the question goes through Save As with the CreditCard proposal, which lands here.
    const QString file = QDir(homePath()).filePath("Documents/CreditCard.ccf");
    MessageBoxAnswerer boxes;
    if (answer != QMessageBox::NoButton)
        boxes.answerNext(answer);
    // Answer order for Save: the question, then the accepted Save As, then the reminder.
    if (answer == QMessageBox::Save) {
        CommonDialog::acceptNext();
        boxes.answerNext(); // the reminder to encrypt
    }
    QSignalSpy closing(m_page.get(), &frmCheck4::closeRequested);
    QSignalSpy exiting(m_page.get(), &frmCheck4::exitRequested);
    if (way == QLatin1String("Exit"))
        QTest::mouseClick(page().Command1, Qt::LeftButton);
    else if (way == QLatin1String("Ctrl+E"))
        QTest::keyClick(cell, Qt::Key_E, Qt::ControlModifier);
    else if (way == QLatin1String("File > Exit"))
        page().mnuExit->trigger();
    else
        page().close();

    QVERIFY(boxes.unexpected().isEmpty());
    // Every queued answer was used, so no expected box was skipped.
    QCOMPARE(boxes.pendingAnswers(), 0);
    if (answer == QMessageBox::NoButton) {
        QVERIFY(boxes.seen().isEmpty());
    } else {
        QCOMPARE(boxes.seen()[0].text, QString::fromLatin1(kLeaveQuestion));
        QCOMPARE(boxes.seen()[0].icon, QMessageBox::Question);
    }
    // Ctrl+E and File > Exit request the program's exit; the Exit button and the close box request
    // only the page's closing.
    const bool exitingWay = way == QLatin1String("Ctrl+E") || way == QLatin1String("File > Exit");
    QCOMPARE(closing.size(), leaves && !exitingWay ? 1 : 0);
    QCOMPARE(exiting.size(), leaves && exitingWay ? 1 : 0);
    if (!leaves) {
        QVERIFY(page().isVisible());
        // Cancel keeps the page and the typed text.
        QCOMPARE(page().fieldText(1), typed);
    }
    QCOMPARE(QFile::exists(file), answer == QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        const FieldFileLoadResult saved = NamedFieldFile::load(file);
        QVERIFY(saved.ok());
        QCOMPARE(saved.set()->read("Name1"), std::optional<QString>(typed));
        QCOMPARE(CommonDialog::lastRequest().fileName, QStringLiteral("CreditCard"));
        QVERIFY(QFile::remove(file));
    }
}

void TestCardPageFiles::questionSaveOffersTheLastFileName_data()
{
    QTest::addColumn<bool>("opened"); // the last name came from Open, else from Save As
    QTest::newRow("after Open") << true;
    QTest::newRow("after Save As") << false;
}

// After an Open or Save As of wallet.ccf the page counts as saved. After new typing, Save from the
// leave question proposes that full path and writes the new text there.
void TestCardPageFiles::questionSaveOffersTheLastFileName()
{
    QFETCH(bool, opened);
    const QString file = path("wallet.ccf");
    MessageBoxAnswerer boxes;
    if (opened) {
        saveSet(file, 160, "v");
        CommonDialog::answerNextWith(file);
        page().mnuOpen->trigger();
    } else {
        boxes.answerNext(); // the reminder
        CommonDialog::answerNextWith(file);
        page().mnuSave->trigger();
    }
    // A freshly opened or saved table has no unsaved changes.
    QVERIFY(!page().hasUnsavedChanges());
    typeInto(page().field(2), "4111");
    QVERIFY(page().hasUnsavedChanges());

    boxes.answerNext(QMessageBox::Save);
    boxes.answerNext(); // the reminder
    CommonDialog::acceptNext();
    QSignalSpy closing(m_page.get(), &frmCheck4::closeRequested);
    QTest::mouseClick(page().Command1, Qt::LeftButton);
    QCOMPARE(closing.size(), 1);
    // The proposal is the full last path, not the CreditCard default.
    QCOMPARE(CommonDialog::lastRequest().fileName, file);
    const FieldFileLoadResult saved = NamedFieldFile::load(file);
    QVERIFY(saved.ok());
    QCOMPARE(saved.set()->read("Name2"), std::optional<QString>(page().fieldText(2)));
    QVERIFY(boxes.unexpected().isEmpty());
}

QUILLANE_TEST_MAIN(TestCardPageFiles)
#include "tst_cardpagefiles.moc"
