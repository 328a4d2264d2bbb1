/*
 * These tests cover the file encryption window: its message checks, its runs on a worker, its
 * browse dialog and its repeated password prompt. The window is reached through instance(), which
 * creates it when needed, or existing(), which only looks. Every test gets a fresh temporary
 * directory with a Cards.ccf path and a PasswordAgainTyper that answers the second password
 * prompt. Message boxes are answered by MessageBoxAnswerer and browse dialogs by CommonDialog's
 * scripted answers. cleanup closes the window, flushes deferred deletes and checks that no
 * scripted dialog answer is left over.
 */
#include "CryptoTestSupport.h"
#include "LegacyWriter.h"
#include "PasswordAgainTyper.h"
#include "WholeFileWriter.h"
#include "cardsafe/frmmainFileEncript.h"
#include "common/MultiLineField.h"
#include "common/Twips.h"
#include "fieldfile/FieldFileFormat.h"
#include "shell/CommonDialog.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {
// The label text after a successful run: index 0 after encryption, 1 after decryption.
const QString kComplete[]
    = { QStringLiteral("File encryption complete!"), QStringLiteral("File decryption complete!") };

// What the window shows while a message box is up.
class BoxMoment : public QObject {
public:
    // One entry for each message box shown while the window exists: the window's label text and
    // cursor at the moment the box appeared.
    QStringList labelTexts;
    QList<Qt::CursorShape> cursors;

protected:
    // Installed on the application, this filter sees every object's events. On a QMessageBox's
    // Show it records the window's state, and records nothing if no window exists. It returns
    // false so the box still shows as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched)) {
            if (frmmainFileEncript *window = frmmainFileEncript::existing()) {
                labelTexts << window->findChild<QLabel *>("lblMessage")->text();
                cursors << window->cursor().shape();
            }
        }
        return false;
    }
};
} // namespace

class TestFileEncriptWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void messagePaths_data();
    void messagePaths();
    void handTypedFileNameRoundTrip();
    void failedRunShowsNoCompletion_data();
    void failedRunShowsNoCompletion();
    void enterPressesBrowse_data();
    void enterPressesBrowse();
    void cancelledBrowseKeepsFileName();
    void buttonStatesAcrossTwoOpenings();
    void fileNameFromCardPageBeforeShowing();
    void windowStaysAliveAndOneClickIsOneRun();
    void discardedDuringRunLeavesFileUnchanged();
    void encryptAsksForThePasswordAgain_data();
    void encryptAsksForThePasswordAgain();
    void encryptRefusesAnEncryptedFile_data();
    void encryptRefusesAnEncryptedFile();

private:
    // window() may create the window. Code that must not create one, such as cleanup and the
    // existence checks, uses existing() instead.
    frmmainFileEncript *window() { return frmmainFileEncript::instance(); }
    template <typename T> T *control(const char *name)
    {
        return window()->findChild<T *>(QLatin1String(name));
    }
    QString label() { return control<QLabel>("lblMessage")->text(); }
    QString fileField() { return control<MultiLineField>("txtFileName")->toPlainText(); }
    // A run counts as in progress while cmdExit is disabled. windowStaysAliveAndOneClickIsOneRun
    // shows that Exit stays off for the whole run.
    bool running() { return !control<QPushButton>("cmdExit")->isEnabled(); }
    void discardWindow();

    // A new directory for each test. m_path names Cards.ccf inside it, and that file exists only
    // once a test writes it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Every encryption asks for the password again; unless a test says
    // otherwise, the user types it right.
    std::unique_ptr<PasswordAgainTyper> m_again;
};

void TestFileEncriptWindow::initTestCase()
{
    // Sets the key-derivation cost once for all tests. The same kTestKdfCost is also passed to
    // wholeFileEncrypt below, so files made there use the same cost.
    clsCrypto::setKdfCostForTesting(kTestKdfCost);
}

void TestFileEncriptWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath("Cards.ccf");
    m_again = std::make_unique<PasswordAgainTyper>();
}

void TestFileEncriptWindow::cleanup()
{
    // The typer goes first, then the window. The final check means that every browse answer a test
    // queued was actually used.
    m_again.reset();
    discardWindow();
    QVERIFY(!CommonDialog::hasScriptedAnswers());
}

// Closing removes the window from existing() at once, but the object is deleted only when deferred
// deletes are dispatched. Flushing them here makes the next test's window() build a new one.
void TestFileEncriptWindow::discardWindow()
{
    if (frmmainFileEncript *window = frmmainFileEncript::existing())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestFileEncriptWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // The rectangles are already in pixels through twipsRect. The text column is compared only for
    // labels and buttons, so the two fields carry an empty entry.
    QTest::newRow("lblMessage") << "lblMessage" << twipsRect(2400, 120, 3375, 495) << "";
    QTest::newRow("lblFileName") << "lblFileName" << twipsRect(60, 600, 1530, 255) << "File Name:";
    QTest::newRow("txtFileName") << "txtFileName" << twipsRect(1680, 600, 4815, 1245) << "";
    QTest::newRow("cmdBrowse") << "cmdBrowse" << twipsRect(6720, 600, 1455, 1290) << "&Browse";
    QTest::newRow("lblPassword") << "lblPassword" << twipsRect(135, 2040, 1410, 255) << "Password:";
    QTest::newRow("txtPassword") << "txtPassword" << twipsRect(1680, 2040, 4815, 525) << "";
    QTest::newRow("cmdEncrypt") << "cmdEncrypt" << twipsRect(840, 3600, 1455, 975) << "&Encrypt";
    QTest::newRow("cmdDecrypt") << "cmdDecrypt" << twipsRect(3360, 3600, 1575, 975) << "&Decrypt";
    QTest::newRow("cmdExit") << "cmdExit" << twipsRect(6000, 3600, 1575, 975) << "E&xit";
}

void TestFileEncriptWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    // Every row also checks the window's title, its size of 8385 by 6015 twips, a background equal
    // to the application's Base colour, and cmdBrowse as the default button, which is what makes
    // Enter press Browse.
    QCOMPARE(window()->windowTitle(), QStringLiteral("FileEncription"));
    QCOMPARE(window()->size(), twipsSize(8385, 6015));
    QCOMPARE(window()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Base));
    QVERIFY(control<QPushButton>("cmdBrowse")->isDefault());
    QWidget *widget = window()->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), place);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), text);
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), text);
}

// Each row is a check that fails before any file is touched. It gives the box's text and title,
// the field that must receive focus, and the busy text the label shows while the box is up.
// "Folder" is a directory and ".Hidden.ccf" a hidden file, and both are rejected like a missing
// one. The no-password rows name the existing Cards.ccf, so only the password is lacking.
void TestFileEncriptWindow::messagePaths_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("busy");
    const QString encrypting = "Encrypting file.  Please wait....";
    const QString decrypting = "Decrypting file.  Please wait....";
    const QString noFile = "Please specify file to encrypt!";
    const QString invalid = "Invalid file name, or file missing!";
    QTest::newRow("encrypt, no file name") << "cmdEncrypt"
                                           << ""
                                           << "secret" << noFile << "No File"
                                           << "txtFileName" << encrypting;
    QTest::newRow("decrypt, no file name") << "cmdDecrypt"
                                           << ""
                                           << "secret" << noFile << "No File"
                                           << "txtFileName" << decrypting;
    QTest::newRow("encrypt, missing file") << "cmdEncrypt"
                                           << "Missing.ccf"
                                           << "secret" << invalid << "Invalid File"
                                           << "txtFileName" << encrypting;
    QTest::newRow("decrypt, hidden file") << "cmdDecrypt"
                                          << ".Hidden.ccf"
                                          << "secret" << invalid << "Invalid File"
                                          << "txtFileName" << decrypting;
    QTest::newRow("encrypt, folder") << "cmdEncrypt"
                                     << "Folder"
                                     << "secret" << invalid << "Invalid File"
                                     << "txtFileName" << encrypting;
    QTest::newRow("encrypt, no password") << "cmdEncrypt"
                                          << "Cards.ccf"
                                          << ""
                                          << "Password required for encrypting file!"
                                          << "No Password"
                                          << "txtPassword" << encrypting;
    QTest::newRow("decrypt, no password") << "cmdDecrypt"
                                          << "Cards.ccf"
                                          << ""
                                          << "Password required for decrypting file!"
                                          << "No Password"
                                          << "txtPassword" << decrypting;
}

void TestFileEncriptWindow::messagePaths()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    QFETCH(QString, busy);
    // Cards.ccf, the hidden file and the folder all exist, so each row meets only the fault it
    // names.
    const QByteArray content("Name1=Visa\r\n");
    writeBytes(m_path, content);
    writeBytes(m_dir->filePath(".Hidden.ccf"), content);
    QVERIFY(QDir(m_dir->path()).mkdir("Folder"));

    window()->show();
    // A row with an empty file name leaves the field as the new window has it.
    if (!file.isEmpty())
        window()->setFileName(m_dir->filePath(file));
    control<QLineEdit>("txtPassword")->setText(password);
    QSignalSpy encrypted(window(), &frmmainFileEncript::fileEncrypted);
    QSignalSpy decrypted(window(), &frmmainFileEncript::fileDecrypted);
    BoxMoment moment;
    qApp->installEventFilter(&moment);
    MessageBoxAnswerer answerer;
    answerer.answerNext();
    QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);
    qApp->removeEventFilter(&moment);

    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(answerer.seen()[0].text, text);
    QCOMPARE(answerer.seen()[0].title, title);
    QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
    // BoxMoment shows that the busy text and the wait cursor are already set when the box appears.
    // Afterwards the label is cleared, the arrow returns, focus moves to the field at fault, the
    // file keeps its bytes and no signal is sent.
    QCOMPARE(moment.labelTexts, QStringList { busy });
    QCOMPARE(moment.cursors, QList<Qt::CursorShape> { Qt::WaitCursor });
    QCOMPARE(label(), QString());
    QCOMPARE(window()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(window()->focusWidget(), control<QWidget>(qPrintable(focus)));
    QCOMPARE(readBytes(m_path), content);
    QCOMPARE(encrypted.size() + decrypted.size(), 0);
}

// The path is typed into the multi-line field rather than set. "Secret word" is 11 characters, so
// the password field and the repeated prompt both show 11 asterisks. The runs finish
// asynchronously, hence QTRY_COMPARE on the label.
void TestFileEncriptWindow::handTypedFileNameRoundTrip()
{
    const QByteArray content("Name1=Visa\r\nName2=4111 1111 1111 1111\r\n");
    writeBytes(m_path, content);
    window()->show();
    QTest::keyClicks(control<MultiLineField>("txtFileName"), m_path);
    QTest::keyClicks(control<QLineEdit>("txtPassword"), "Secret word");
    QCOMPARE(control<QLineEdit>("txtPassword")->displayText(), QString(11, QLatin1Char('*')));
    QSignalSpy encrypted(window(), &frmmainFileEncript::fileEncrypted);
    QSignalSpy decrypted(window(), &frmmainFileEncript::fileDecrypted);
    MessageBoxAnswerer answerer;

    QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
    QTRY_COMPARE(label(), kComplete[0]);
    QCOMPARE(m_again->asked(), 1);
    QCOMPARE(m_again->shown(), QStringList { QString(11, QLatin1Char('*')) }); // masked as the window's field
    // The encrypted file begins with the "QLNCRYPT" marker, and the signal carries the path that
    // was typed.
    QVERIFY(readBytes(m_path).startsWith("QLNCRYPT"));
    QCOMPARE(encrypted.size(), 1);
    QCOMPARE(encrypted[0][0].toString(), m_path);

    QTest::mouseClick(control<QPushButton>("cmdDecrypt"), Qt::LeftButton);
    QTRY_COMPARE(label(), kComplete[1]);
    QCOMPARE(m_again->asked(), 1); // decrypting asks once
    // Decrypting with the same password restores the original bytes exactly.
    QCOMPARE(readBytes(m_path), content);
    QCOMPARE(decrypted.size(), 1);
    QCOMPARE(window()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(answerer.seen().isEmpty());
}

void TestFileEncriptWindow::failedRunShowsNoCompletion_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("encrypting");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("icon");
    // Each row's file: "secret" encryption opened with the window's "public" gives a wrong
    // password. Plain text counts as not encrypted. A card table encrypted with "public" and cut
    // by 5 bytes is incomplete. A legacy record with the low bit of byte 4 flipped, then
    // legacy-encrypted, fails its digest and is reported as Information. A read-only file is
    // refused in either direction with its path in place of %1. The read-only decrypt row uses the
    // "secret" file with "public" typed, so the read-only message comes first.
    CryptoMessages messages;
    const QByteArray encrypted = engineEncrypt("Name1=Visa\r\n", "secret", messages);
    QByteArray damagedRecord = legacyRecord("Name1=Visa\r\n");
    damagedRecord[4] = char(damagedRecord[4] ^ 0x01);

    QTest::newRow("wrong password") << encrypted << false << false << "Encryption Error"
                                    << "Wrong password, or the file has been changed since it was encrypted!"
                                    << QMessageBox::NoIcon;
    QTest::newRow("not encrypted") << QByteArray("Name1=Visa\r\n") << false << false << "Encryption Error"
                                   << "This file is not encrypted, or it has been damaged!"
                                   << QMessageBox::NoIcon;
    NamedFieldSet cards;
    cards.write(NamedFieldSet::nameKey(1), "Visa");
    const QByteArray cardTable = engineEncrypt(FieldFileFormat::encode(cards), "public", messages);
    QTest::newRow("card table cut") << cardTable.chopped(5) << false << false << "Encryption Error"
                                    << "The encrypted file is incomplete!" << QMessageBox::NoIcon;
    QTest::newRow("digest differs") << legacyEncrypt("public", damagedRecord) << false << false
                                    << "File Error"
                                    << "File has been corrupted since original encryption!"
                                    << QMessageBox::Information;
    QTest::newRow("read-only, encrypt")
        << QByteArray("Name1=Visa\r\n") << true << true << "File Error"
        << "The file is read-only and was left as it is:\n%1" << QMessageBox::Critical;
    QTest::newRow("read-only, decrypt")
        << encrypted << false << true << "File Error"
        << "The file is read-only and was left as it is:\n%1" << QMessageBox::Critical;
}

// A failed run follows a successful one, so a completion text would be left over.
void TestFileEncriptWindow::failedRunShowsNoCompletion()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, encrypting);
    QFETCH(bool, readOnly);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QMessageBox::Icon, icon);
    // The warm-up run encrypts Other.ccf rather than m_path, so m_path is touched only by the run
    // under test. The spies are created only after the warm-up, so its signal is not counted.
    const QString other = m_dir->filePath("Other.ccf");
    writeBytes(other, "Name1=Amex\r\n");
    writeBytes(m_path, file);
    if (readOnly)
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner));

    window()->show();
    control<QLineEdit>("txtPassword")->setText("public");
    QPushButton *action = control<QPushButton>(encrypting ? "cmdEncrypt" : "cmdDecrypt");
    window()->setFileName(other);
    QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
    QTRY_COMPARE(label(), kComplete[0]);

    QSignalSpy encrypted(window(), &frmmainFileEncript::fileEncrypted);
    QSignalSpy decrypted(window(), &frmmainFileEncript::fileDecrypted);
    window()->setFileName(m_path);
    MessageBoxAnswerer answerer;
    answerer.answerNext();
    QTest::mouseClick(action, Qt::LeftButton);

    // A fault can be found after the run has started, so the test waits for the run to end and for
    // the box, rather than checking straight after the click.
    QTRY_VERIFY(!running());
    QTRY_COMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(answerer.seen()[0].title, title);
    QCOMPARE(answerer.seen()[0].text, text.arg(m_path));
    QCOMPARE(answerer.seen()[0].icon, icon);
    QCOMPARE(label(), QString());
    QCOMPARE(window()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(readBytes(m_path), file);
    QCOMPARE(encrypted.size() + decrypted.size(), 0);
}

// Return or Enter in either field presses the default Browse button. It neither starts a run nor
// changes the password.
void TestFileEncriptWindow::enterPressesBrowse_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("Return in file name") << "txtFileName" << int(Qt::Key_Return);
    QTest::newRow("Enter in file name") << "txtFileName" << int(Qt::Key_Enter);
    QTest::newRow("Return in password") << "txtPassword" << int(Qt::Key_Return);
}

void TestFileEncriptWindow::enterPressesBrowse()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    const QByteArray content("Name1=Visa\r\n");
    writeBytes(m_path, content);
    const QString chosen = m_dir->filePath("Chosen.ccf");
    window()->show();
    window()->setFileName(m_path);
    control<QLineEdit>("txtPassword")->setText("secret");
    MessageBoxAnswerer answerer;

    // The scripted dialog returns Chosen.ccf, which need not exist. lastRequest shows an open
    // rather than a save dialog, with a filter in description|pattern pairs and an empty title.
    CommonDialog::answerNextWith(chosen);
    QTest::keyClick(control<QWidget>(qPrintable(field)), Qt::Key(key));

    QCOMPARE(fileField(), chosen);
    const CommonDialog::Request request = CommonDialog::lastRequest();
    QVERIFY(!request.save);
    QCOMPARE(request.filter, QStringLiteral("CreditCard File|*.ccf|All Files|*.*"));
    QCOMPARE(request.title, QString());
    QCOMPARE(control<QLineEdit>("txtPassword")->text(), QStringLiteral("secret"));
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(readBytes(m_path), content);
    QCOMPARE(label(), QString());
}

void TestFileEncriptWindow::cancelledBrowseKeepsFileName()
{
    // The window is never shown here: instance() builds it hidden, and Browse still works.
    window()->setFileName(m_path);
    CommonDialog::cancelNext();
    QTest::mouseClick(control<QPushButton>("cmdBrowse"), Qt::LeftButton);
    QCOMPARE(fileField(), m_path);
}

// showForEncrypting enables only Encrypt. A later showForDecrypting on the same window disables
// both and keeps the file name and password. After Exit, existing() is null at once, while the
// object lasts until deferred deletes run. The next window starts with empty fields and only
// Decrypt on.
void TestFileEncriptWindow::buttonStatesAcrossTwoOpenings()
{
    auto *first = window();
    first->showForEncrypting();
    QVERIFY(first->isVisible());
    QVERIFY(control<QPushButton>("cmdEncrypt")->isEnabled());
    QVERIFY(!control<QPushButton>("cmdDecrypt")->isEnabled());
    first->setFileName(m_path);
    control<QLineEdit>("txtPassword")->setText("secret");

    first->showForDecrypting();
    QCOMPARE(window(), first);
    QVERIFY(!control<QPushButton>("cmdEncrypt")->isEnabled());
    QVERIFY(!control<QPushButton>("cmdDecrypt")->isEnabled());
    QCOMPARE(fileField(), m_path);
    QCOMPARE(control<QLineEdit>("txtPassword")->text(), QStringLiteral("secret"));

    QPointer<frmmainFileEncript> discarded(first);
    QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
    QVERIFY(!frmmainFileEncript::existing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!discarded);

    window()->showForDecrypting();
    QVERIFY(!control<QPushButton>("cmdEncrypt")->isEnabled());
    QVERIFY(control<QPushButton>("cmdDecrypt")->isEnabled());
    QCOMPARE(fileField(), QString());
    QCOMPARE(control<QLineEdit>("txtPassword")->text(), QString());
}

void TestFileEncriptWindow::fileNameFromCardPageBeforeShowing()
{
    QWidget owner;
    owner.setGeometry(20, 20, 700, 560); // on the screen: the window then stands centred on it
    // instance(&owner) builds the window for owner. Setting the file name does not show it. The
    // centre check allows 1 pixel, in Manhattan distance, for rounding. The window is discarded
    // while owner still exists.
    frmmainFileEncript::instance(&owner)->setFileName(m_path);
    QVERIFY(!window()->isVisible());

    window()->showForDecrypting();
    QVERIFY(window()->isVisible());
    QCOMPARE(fileField(), m_path);
    QVERIFY(!control<QPushButton>("cmdEncrypt")->isEnabled());
    QVERIFY((window()->geometry().center() - owner.geometry().center()).manhattanLength() <= 1);
    discardWindow();
}

namespace {
// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Counts Paint events only, and passes every event on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Pixels of the wait text: red, softened by anti-aliasing.
int reddishPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts when red exceeds 180 and green and blue are both below 130. For
            // example, (255, 0, 0) and (200, 100, 100) count, while (200, 150, 150), black and
            // white do not.
            count += pixel.red() > 180 && pixel.green() < 130 && pixel.blue() < 130;
        }
    }
    return count;
}
} // namespace

// A run held on its worker: the window keeps painting, shows the wait state
// and a progress bar, refuses every way of starting another run or closing,
// and input given meanwhile is not replayed afterwards.
void TestFileEncriptWindow::windowStaysAliveAndOneClickIsOneRun()
{
    const QByteArray content("Name1=Visa\r\nName2=4111 1111 1111 1111\r\n");
    writeBytes(m_path, content);
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    window()->setFileName(m_path);
    control<QLineEdit>("txtPassword")->setText("secret");
    QSignalSpy encrypted(window(), &frmmainFileEncript::fileEncrypted);
    auto *bar = control<QWidget>("barProgress");
    QVERIFY(!bar->isVisible());
    const QRect barArea = bar->geometry();
    // The bar's area is captured while the bar is hidden, so the later image can show that
    // something was painted there.
    const QImage before = window()->grab(barArea).toImage();
    PaintCounter paints;
    bar->installEventFilter(&paints);
    MessageBoxAnswerer answerer;
    RunGate gate;

    QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
    // The RunGate is created before the click and holds the run once it has started. Everything up
    // to release() is checked while the run is stopped.
    QVERIFY(gate.waitUntilHeld());
    QCOMPARE(label(), QStringLiteral("Encrypting file.  Please wait...."));
    QCOMPARE(window()->cursor().shape(), Qt::WaitCursor);
    for (const char *name : { "cmdEncrypt", "cmdDecrypt", "cmdBrowse", "txtFileName", "txtPassword", "cmdExit" })
        QVERIFY2(!control<QWidget>(name)->isEnabled(), name);

    // Half a second on, the progress bar is up and painted on screen.
    QTRY_VERIFY(bar->isVisible());
    QTRY_VERIFY(paints.paints > 0);
    const QImage during = window()->grab().toImage();
    QVERIFY(during.copy(barArea) != before);
    // More than 20 reddish pixels in the label's area show the wait text is drawn in red.
    QVERIFY(reddishPixels(during.copy(control<QWidget>("lblMessage")->geometry())) > 20);

    // A second click, the access key, Enter and the close box change nothing.
    QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
    QTest::keyClick(window(), Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(control<QWidget>("txtPassword"), Qt::Key_Return);
    // While a run is going, close() is refused and returns false, and the same single window
    // remains.
    QVERIFY(!window()->close());
    QVERIFY(window()->isVisible());
    QCOMPARE(frmmainFileEncript::existing(), window());

    gate.release();
    QTRY_COMPARE(label(), kComplete[0]);
    // One fileEncrypted signal, together with a single decryption giving the content back, proves
    // the file was encrypted once even though encryption was requested more than once.
    QTest::qWait(100); // anything replayed would start now
    QVERIFY(!running());
    QCOMPARE(encrypted.size(), 1);
    QVERIFY(!bar->isVisible());
    QCOMPARE(window()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(answerer.seen().isEmpty());
    // Encrypted once: one decryption gives the content back.
    CryptoMessages messages;
    const EngineDecryption decrypted = engineDecrypt(readBytes(m_path), "secret", messages);
    QVERIFY(decrypted.ok);
    QCOMPARE(decrypted.out, content);
    for (const char *name : { "cmdEncrypt", "cmdDecrypt", "cmdBrowse", "txtFileName", "txtPassword", "cmdExit" })
        QVERIFY2(control<QWidget>(name)->isEnabled(), name);
}

// Ending the program discards the window with its run: the run is abandoned
// and the file stays as it was, with no temporary file left beside it.
void TestFileEncriptWindow::discardedDuringRunLeavesFileUnchanged()
{
    // A 3 MiB file is written, and the run is held until the window is deleted outright.
    const QByteArray content = noise(3 * 1024 * 1024, 5);
    writeBytes(m_path, content);
    window()->show();
    window()->setFileName(m_path);
    control<QLineEdit>("txtPassword")->setText("secret");
    RunGate gate;
    QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
    QVERIFY(gate.waitUntilHeld());

    delete window();
    QVERIFY(!frmmainFileEncript::existing());
    QCOMPARE(readBytes(m_path), content);
    // Hidden entries are listed too, so a hidden temporary file would also fail the check.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "Cards.ccf" });
}

void TestFileEncriptWindow::encryptAsksForThePasswordAgain_data()
{
    // Each row gives the text typed into the second prompt. A match encrypts. A mismatch, an empty
    // entry included, shows one Critical box with the message and starts nothing. A cancel starts
    // nothing and shows no box.
    QTest::addColumn<QString>("again"); // "<Escape>" cancels the box
    QTest::addColumn<bool>("encrypts");
    QTest::addColumn<QString>("message");
    QTest::newRow("same") << "Secret word" << true << QString();
    QTest::newRow("one letter off") << "Secret wird" << false
                                    << "The two passwords are not the same. Nothing was encrypted.";
    QTest::newRow("nothing typed") << "" << false
                                   << "The two passwords are not the same. Nothing was encrypted.";
    QTest::newRow("cancelled") << "<Escape>" << false << QString();
}

// One typing slip must not lock a file away: the second typing has to match.
void TestFileEncriptWindow::encryptAsksForThePasswordAgain()
{
    QFETCH(QString, again);
    QFETCH(bool, encrypts);
    QFETCH(QString, message);
    const QByteArray content("Name1=Visa\r\n");
    writeBytes(m_path, content);
    window()->show();
    window()->setFileName(m_path);
    QTest::keyClicks(control<QLineEdit>("txtPassword"), "Secret word");
    if (again == QLatin1String("<Escape>"))
        m_again->cancelNext();
    else
        m_again->typeNext(again);
    QSignalSpy encrypted(window(), &frmmainFileEncript::fileEncrypted);
    MessageBoxAnswerer answerer;
    if (!message.isEmpty())
        answerer.answerNext();

    QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
    // The prompt has already been counted right after the click returns, so it comes before any
    // run begins.
    QCOMPARE(m_again->asked(), 1);
    if (encrypts) {
        QTRY_COMPARE(label(), kComplete[0]);
        QCOMPARE(encrypted.size(), 1);
        CryptoMessages messages;
        const EngineDecryption decrypted = engineDecrypt(readBytes(m_path), "Secret word", messages);
        QVERIFY(decrypted.ok);
        QCOMPARE(decrypted.out, content);
    } else {
        QTest::qWait(50); // a run would have started by now
        QVERIFY(!running());
        QCOMPARE(encrypted.size(), 0);
        QCOMPARE(readBytes(m_path), content);
        QCOMPARE(label(), QString());
        QCOMPARE(window()->cursor().shape(), Qt::ArrowCursor);
    }
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(answerer.seen().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(answerer.seen()[0].text, message);
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
    }
    // The window's own password stays for another try.
    QCOMPARE(control<QLineEdit>("txtPassword")->text(), QStringLiteral("Secret word"));
}

void TestFileEncriptWindow::encryptRefusesAnEncryptedFile_data()
{
    // Rows: plain content, which the test first encrypts through the window; a version 1
    // whole-file encryption of a legacy record; and a legacy-encrypted file, which the window does
    // not recognise and so encrypts again.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("refused");
    const QByteArray content("Name1=Visa\r\nName2=4111 1111 1111 1111\r\n");
    QTest::newRow("version 2, by this window") << content << true;
    QTest::newRow("version 1") << wholeFileEncrypt(legacyRecord(content), "secret", kTestKdfCost) << true;
    QTest::newRow("older Windows file") << legacyEncrypt("secret", legacyRecord(content)) << false;
}

// Encrypt twice: the second is refused, so one decryption gives the table back.
void TestFileEncriptWindow::encryptRefusesAnEncryptedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, refused);
    const QByteArray content("Name1=Visa\r\nName2=4111 1111 1111 1111\r\n");
    writeBytes(m_path, file);
    window()->show();
    window()->setFileName(m_path);
    control<QLineEdit>("txtPassword")->setText("secret");
    QSignalSpy encrypted(window(), &frmmainFileEncript::fileEncrypted);
    MessageBoxAnswerer answerer;
    // For the plain row, the file becomes the window's own output. The spy is cleared and the
    // typer replaced, so the counts that follow cover only the second click.
    if (file == content) {
        // The first encryption, through the window as well.
        QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
        QTRY_COMPARE(label(), kComplete[0]);
        QCOMPARE(encrypted.size(), 1);
        file = readBytes(m_path);
        encrypted.clear();
        m_again = std::make_unique<PasswordAgainTyper>();
    }
    if (refused)
        answerer.answerNext();

    QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
    if (refused) {
        // A refused file gets one Critical box and no second password prompt, starts no run, keeps
        // its bytes and sends focus to txtFileName. A single decryption then restores the content,
        // showing only one layer was applied.
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("This file is already encrypted."));
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
        QCOMPARE(m_again->asked(), 0); // refused before the password is asked again
        QVERIFY(!running());
        QCOMPARE(label(), QString());
        QCOMPARE(window()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(readBytes(m_path), file);
        QCOMPARE(encrypted.size(), 0);
        QCOMPARE(window()->focusWidget(), control<QWidget>("txtFileName"));

        QTest::mouseClick(control<QPushButton>("cmdDecrypt"), Qt::LeftButton);
        QTRY_COMPARE(label(), kComplete[1]);
        QCOMPARE(readBytes(m_path), content);
    } else {
        // Not recognisable: encrypted once more, as before.
        QTRY_COMPARE(label(), kComplete[0]);
        QCOMPARE(encrypted.size(), 1);
    }
    QVERIFY(answerer.unexpected().isEmpty());
}

QUILLANE_TEST_MAIN(TestFileEncriptWindow)
#include "tst_frmmainfileencript.moc"
