/*
 * Tests the login window frmLogin and the password window frmChangePass against one PasswordStore,
 * whose value sits in the application's QSettings under Settings/PassSet. init empties that value,
 * which turns the password off, and gives each test a fresh lock file and SingleInstance, so no
 * password or lock carries over from one test to the next. The tests press buttons and keys,
 * answer message boxes through MessageBoxAnswerer and watch the windows' signals. They also check
 * that the stored value is an argon2id hash, never the text, and that the settings file ends with
 * mode 0600.
 */
#include "common/AppInfo.h"
#include "shell/PasswordStore.h"
#include "shell/SingleInstance.h"
#include "shell/frmChangePass.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

#include <sodium.h>

using namespace quillane;
using quillane::test::MessageBoxAnswerer;

namespace {
QString settingsFileName()
{
    // Built the same way as in settingsFileText and setStoredValue, so all three reach the same
    // file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kApplicationTitle).fileName();
}

int modeOf(const QString &path)
{
    struct stat info {};
    // Keeps only the permission bits together with the set-id and sticky bits, so a regular file
    // with mode 0100600 gives 0600. Returns -1 when stat fails, for example when the file is
    // missing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QString settingsFileText()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kApplicationTitle);
    QFile file(settings.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Returns the raw text as it sits on disk, so a test can search it for the password itself.
    return QString::fromUtf8(file.readAll());
}

void setStoredValue(const QString &value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kApplicationTitle);
    // Writes straight to the setting without going through PasswordStore, as a hand edit would. An
    // empty value means no password.
    settings.setValue("Settings/PassSet", value);
}
} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginWindowLayout();
    void passwordFieldsShowStars_data();
    void passwordFieldsShowStars();
    void loginCompares_data();
    void loginCompares();
    void wrongPasswordEmptiesFieldAndAllowsRetry();
    void enterPressesOkEscapeDoesNothingOnLogin_data();
    void enterPressesOkEscapeDoesNothingOnLogin();
    void cancelAndCloseBoxEndTheApplication();
    void anotherInstanceEndsTheApplication();

    void changeStoresAHashNeverTheText();
    void changeWithEmptyFieldsTurnsPasswordOff();
    void changeRefusesWrongCurrentPassword();
    void changeRefusesDifferentNewPasswords();
    void enterRunsChange_data();
    void enterRunsChange();
    void cancelAndCloseBoxReturnToLogin();
    void handEditedClearValueIsHashedAfterLogin();
    void settingsFileIsOwnerOnlyWhateverTheUmask_data();
    void settingsFileIsOwnerOnlyWhateverTheUmask();

private:
    std::unique_ptr<QTemporaryDir> m_lockDir;
    std::unique_ptr<SingleInstance> m_instance;
    PasswordStore m_passwords;
};

void TestLogin::initTestCase()
{
    // libsodium must be set up before any of its calls, and a negative result means the setup
    // failed.
    QVERIFY(sodium_init() >= 0);
}

void TestLogin::init()
{
    setStoredValue(QString());
    m_lockDir = std::make_unique<QTemporaryDir>();
    // A fresh QTemporaryDir per test, so each SingleInstance gets a lock file that no earlier test
    // touched.
    m_instance = std::make_unique<SingleInstance>(m_lockDir->filePath("quillane.lock"));
}

void TestLogin::cleanup()
{
    // The instance is released here, before the next init builds another and replaces m_lockDir.
    m_instance.reset();
}

void TestLogin::loginWindowLayout()
{
    frmLogin login(m_passwords, *m_instance);
    QCOMPARE(login.windowTitle(), QStringLiteral("Quillane  Login"));
    // Exact pixel sizes and positions, so any change to the layout shows up here.
    QCOMPARE(login.size(), QSize(292, 162));
    QCOMPARE(login.Label1->text(),
        QStringLiteral("If you don't want to use the password feature, don't type  anything and click OK"));
    QCOMPARE(login.Label2->text(),
        QStringLiteral("If you do want to use the password feature, Click Change/Set Password "));
    QCOMPARE(login.lblPassword->buddy(), login.txtPassword);
    QCOMPARE(login.lblPassword->objectName(), QStringLiteral("lblLabels(1)"));
    QCOMPARE(login.txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(login.cmdChangePass->text(), QStringLiteral("Change/Set  Password"));
    QCOMPARE(login.txtPassword->geometry(), QRect(97, 85, 171, 23));
}

void TestLogin::passwordFieldsShowStars_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::newRow("login") << "frmLogin"
                           << "txtPassword";
    QTest::newRow("current") << "frmChangePass"
                             << "txtCurrent";
    QTest::newRow("new") << "frmChangePass"
                         << "txtChange";
    QTest::newRow("new again") << "frmChangePass"
                               << "txtChange2";
}

void TestLogin::passwordFieldsShowStars()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    frmLogin login(m_passwords, *m_instance);
    frmChangePass change(m_passwords);
    QWidget *shown = window == "frmLogin" ? static_cast<QWidget *>(&login) : &change;
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    auto *edit = shown->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // The check waits for the window's activation to empty the field, so the typing starts on a
    // blank field.
    QTRY_VERIFY(edit->text().isEmpty()); // the activation empties it first
    QTest::keyClicks(edit, "Ab 1");
    QCOMPARE(edit->text(), QStringLiteral("Ab 1"));
    // The text keeps what was typed while the display shows one star per character: four
    // characters give four stars.
    QCOMPARE(edit->displayText(), QStringLiteral("****"));
}

void TestLogin::loginCompares_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // With nothing stored, only an empty field logs in; anything else, even a single character, is
    // refused.
    QTest::newRow("nothing stored, empty") << ""
                                           << "" << true;
    QTest::newRow("nothing stored, text") << ""
                                          << "x" << false;
    QTest::newRow("exact") << "Secret 1"
                           << "Secret 1" << true;
    QTest::newRow("case differs") << "Secret 1"
                                  << "secret 1" << false;
    QTest::newRow("trailing blank") << "Secret 1"
                                    << "Secret 1 " << false;
    QTest::newRow("empty typed") << "Secret 1"
                                 << "" << false;
}

void TestLogin::loginCompares()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // store returns an empty string on success, so any error text would show up in this
    // comparison.
    QCOMPARE(m_passwords.store(stored), QString());

    frmLogin login(m_passwords, *m_instance);
    login.show();
    QTRY_VERIFY(login.txtPassword->hasFocus());
    MessageBoxAnswerer boxes;
    // Only the refused rows bring up the error box, so an answer is queued just for them.
    if (!accepted)
        boxes.answerNext();
    QSignalSpy ok(&login, &frmLogin::loginAccepted);
    QTest::keyClicks(login.txtPassword, typed);
    QTest::mouseClick(login.cmdOK, Qt::LeftButton);

    QCOMPARE(ok.count(), accepted ? 1 : 0);
    QCOMPARE(login.LoginSucceeded, accepted);
    if (!accepted) {
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen().first().text, QStringLiteral("Invalid Password!"));
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Error"));
        QCOMPARE(boxes.seen().first().icon, QMessageBox::Critical);
    }
    QVERIFY(boxes.unexpected().isEmpty());
}

void TestLogin::wrongPasswordEmptiesFieldAndAllowsRetry()
{
    m_passwords.store("pw");
    frmLogin login(m_passwords, *m_instance);
    login.show();
    QTRY_VERIFY(login.txtPassword->hasFocus());
    MessageBoxAnswerer boxes;
    QSignalSpy ok(&login, &frmLogin::loginAccepted);
    // Three wrong tries in a row. Each queues an answer for its error box, and each must leave the
    // field empty with focus back in it, ready for the next try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        boxes.answerNext();
        login.txtPassword->setText("wrong");
        QTest::mouseClick(login.cmdOK, Qt::LeftButton);
        QCOMPARE(login.txtPassword->text(), QString());
        QCOMPARE(login.focusWidget(), login.txtPassword);
    }
    // The right password still works after three failures.
    login.txtPassword->setText("pw");
    QTest::mouseClick(login.cmdOK, Qt::LeftButton);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(boxes.seen().size(), 3);
    QVERIFY(boxes.unexpected().isEmpty());
}

void TestLogin::enterPressesOkEscapeDoesNothingOnLogin_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QString>("message");
    // Escape neither logs in nor ends the application.
    QTest::newRow("Escape") << QString() << QString() << Qt::Key_Escape << 0 << QString();
    QTest::newRow("Enter, no password") << QString() << QString() << Qt::Key_Return << 1 << QString();
    QTest::newRow("keypad Enter, right password") << "pw" << "pw" << Qt::Key_Enter << 1 << QString();
    QTest::newRow("Enter, wrong password") << "pw" << "px" << Qt::Key_Return << 0 << "Invalid Password!";
}

// OK is the default button: Enter in the password field presses it, as in
// every login box. There is no cancel button, so Escape does nothing.
void TestLogin::enterPressesOkEscapeDoesNothingOnLogin()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(Qt::Key, key);
    QFETCH(int, accepted);
    QFETCH(QString, message);
    if (!stored.isEmpty())
        m_passwords.store(stored);
    frmLogin login(m_passwords, *m_instance);
    login.show();
    QTRY_VERIFY(login.txtPassword->hasFocus());
    QVERIFY(login.cmdOK->isDefault());
    QSignalSpy ok(&login, &frmLogin::loginAccepted);
    QSignalSpy end(&login, &frmLogin::endApplicationRequested);
    MessageBoxAnswerer boxes;
    if (!message.isEmpty())
        boxes.answerNext();
    // The keys go to whichever widget has focus, which is the password field waited for above, so
    // they arrive as a user's would.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(ok.count(), accepted);
    QCOMPARE(end.count(), 0);
    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(boxes.seen().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(boxes.seen()[0].text, message);
    QVERIFY(login.isVisible()); // the application hides it once the frame is up
}

void TestLogin::cancelAndCloseBoxEndTheApplication()
{
    {
        frmLogin login(m_passwords, *m_instance);
        login.show();
        QSignalSpy end(&login, &frmLogin::endApplicationRequested);
        // The cancel button and the close box are each tried on a fresh window, and both must ask
        // for the end.
        QTest::mouseClick(login.cmdCancel, Qt::LeftButton);
        QCOMPARE(end.count(), 1);
        QVERIFY(!login.LoginSucceeded);
    }
    {
        frmLogin login(m_passwords, *m_instance);
        login.show();
        QSignalSpy end(&login, &frmLogin::endApplicationRequested);
        login.close();
        QCOMPARE(end.count(), 1);
    }
    {
        // after a successful login the window only hides
        frmLogin login(m_passwords, *m_instance);
        // LoginSucceeded is set by hand here, to check that once it is true, close only hides the
        // window.
        login.LoginSucceeded = true;
        login.show();
        QSignalSpy end(&login, &frmLogin::endApplicationRequested);
        login.close();
        QCOMPARE(end.count(), 0);
    }
}

void TestLogin::anotherInstanceEndsTheApplication()
{
    SingleInstance first(m_lockDir->filePath("quillane.lock"));
    QVERIFY(first.acquire());
    // second uses the lock file that first already holds.
    SingleInstance second(m_lockDir->filePath("quillane.lock"));

    frmLogin login(m_passwords, second);
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    QSignalSpy end(&login, &frmLogin::endApplicationRequested);
    login.show();
    QTRY_COMPARE(end.count(), 1);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().text, QStringLiteral("This Program is already Running !"));
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Varizir[]"));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Critical);
    QVERIFY(first.acquire()); // the first keeps its lock
}

void TestLogin::changeStoresAHashNeverTheText()
{
    frmChangePass change(m_passwords);
    change.show();
    QSignalSpy changed(&change, &frmChangePass::passwordChanged);
    // With nothing stored, the empty current field counts as the right current password. Only the
    // click on cmdChange stores the new one.
    change.txtChange->setText("Tr0ub4dor&3");
    change.txtChange2->setText("Tr0ub4dor&3");
    QTest::mouseClick(change.cmdChange, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    // A change that works hides the window as well as emitting passwordChanged.
    QVERIFY(!change.isVisible());

    const QString stored = PasswordStore::storedValue();
    // The stored value starts with $argon2id$, the prefix of a libsodium argon2id hash string, and
    // the raw settings file holds no part of the password text.
    QVERIFY(stored.startsWith("$argon2id$"));
    QVERIFY(!settingsFileText().contains("Tr0ub4dor"));
    QVERIFY(m_passwords.matches("Tr0ub4dor&3"));
    // Matching stays case-sensitive through the hash.
    QVERIFY(!m_passwords.matches("tr0ub4dor&3"));
}

void TestLogin::changeWithEmptyFieldsTurnsPasswordOff()
{
    m_passwords.store("old");
    frmChangePass change(m_passwords);
    change.show();
    change.txtCurrent->setText("old");
    // The new fields are left empty, so the change stores an empty value and the password is off;
    // an empty try then matches.
    QTest::mouseClick(change.cmdChange, Qt::LeftButton);
    QCOMPARE(PasswordStore::storedValue(), QString());
    QVERIFY(m_passwords.matches(""));
}

void TestLogin::changeRefusesWrongCurrentPassword()
{
    m_passwords.store("old");
    frmChangePass change(m_passwords);
    change.show();
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    QSignalSpy changed(&change, &frmChangePass::passwordChanged);
    // Case matters for the current password too: OLD is refused against old.
    change.txtCurrent->setText("OLD");
    change.txtChange->setText("new");
    change.txtChange2->setText("new");
    QTest::mouseClick(change.cmdChange, Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().text, QStringLiteral("Invalid Password!"));
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Error"));
    // Only the current field is emptied; the two new fields keep their text.
    QCOMPARE(change.txtCurrent->text(), QString());
    QCOMPARE(change.txtChange->text(), QStringLiteral("new"));
    QCOMPARE(change.txtChange2->text(), QStringLiteral("new"));
    QVERIFY(m_passwords.matches("old"));
}

void TestLogin::changeRefusesDifferentNewPasswords()
{
    frmChangePass change(m_passwords);
    change.show();
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    change.txtChange->setText("one");
    // The new fields differ only in case. After the error both are emptied and nothing is stored.
    change.txtChange2->setText("One");
    QTest::mouseClick(change.cmdChange, Qt::LeftButton);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().text, QStringLiteral("The passwords don't match!"));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Critical);
    QCOMPARE(change.txtChange->text(), QString());
    QCOMPARE(change.txtChange2->text(), QString());
    QCOMPARE(PasswordStore::storedValue(), QString());
}

void TestLogin::enterRunsChange_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("current password") << "txtCurrent";
    QTest::newRow("new password") << "txtChange";
    QTest::newRow("new password again") << "txtChange2";
}

// Change is the default button: Enter in any of the three fields presses it.
void TestLogin::enterRunsChange()
{
    QFETCH(QString, field);
    frmChangePass change(m_passwords);
    change.show();
    QVERIFY(QTest::qWaitForWindowExposed(&change));
    QVERIFY(change.cmdChange->isDefault());
    QSignalSpy changed(&change, &frmChangePass::passwordChanged);
    // Both new fields get abc and the current field stays empty, which matches the empty value
    // left by init.
    QTest::keyClicks(change.txtChange, "abc");
    QTest::keyClicks(change.txtChange2, "abc");
    auto *edit = change.findChild<QLineEdit *>(field);
    // Focus moves to the data row's field before Enter is pressed, so each row checks Enter from a
    // different field.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_passwords.matches("abc"));
}

void TestLogin::cancelAndCloseBoxReturnToLogin()
{
    frmChangePass change(m_passwords);
    // One window serves both ways out, so the second pass also covers a window that has already
    // been cancelled once.
    for (bool useCloseBox : { false, true }) {
        change.show();
        change.txtChange->setText("abc");
        QSignalSpy cancelled(&change, &frmChangePass::cancelled);
        if (useCloseBox)
            change.close();
        else
            QTest::mouseClick(change.cmdCancel, Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!change.isVisible());
        change.show();
        QCOMPARE(change.txtChange->text(), QString()); // emptied on every showing
        change.hide();
    }
    // Neither way out stores anything.
    QCOMPARE(PasswordStore::storedValue(), QString());
}

void TestLogin::handEditedClearValueIsHashedAfterLogin()
{
    setStoredValue("typed by hand");
    // The value set by hand is plain text. A try with the wrong case fails and leaves that value
    // as it was.
    QVERIFY(!m_passwords.matches("Typed by hand"));
    QCOMPARE(PasswordStore::storedValue(), QStringLiteral("typed by hand"));
    // The first right try matches the plain text and replaces it with a hash, and later tries
    // match that hash.
    QVERIFY(m_passwords.matches("typed by hand"));
    QVERIFY(PasswordStore::storedValue().startsWith("$argon2id$"));
    QVERIFY(m_passwords.matches("typed by hand"));
}


void TestLogin::settingsFileIsOwnerOnlyWhateverTheUmask_data()
{
    QTest::addColumn<int>("umaskBits");
    QTest::addColumn<int>("modeBefore"); // -1: no settings file yet
    // Every row expects 0600. The rows cover a new file under umask 022 or 000, and an existing
    // file with a wider mode, which the umask doesn't change because umask applies only when a
    // file is created.
    QTest::newRow("umask 022, new file") << 022 << -1;
    QTest::newRow("umask 000, new file") << 0 << -1;
    QTest::newRow("umask 000, file readable by all") << 0 << 0644;
    QTest::newRow("umask 077, file readable by all") << 077 << 0666;
}

void TestLogin::settingsFileIsOwnerOnlyWhateverTheUmask()
{
    QFETCH(int, umaskBits);
    QFETCH(int, modeBefore);
    const QString path = settingsFileName();
    // Each row starts with no file. For the rows with a mode, writing the setting creates the file
    // and chmod then gives it that mode.
    QFile::remove(path);
    if (modeBefore >= 0) {
        setStoredValue(QString());
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(modeBefore)) == 0);
    }
    // umask is process-wide, so it is restored right after the click, before any check below can
    // fail and leave it changed.
    const mode_t umaskBefore = ::umask(mode_t(umaskBits));
    frmChangePass change(m_passwords);
    change.show();
    QTest::keyClicks(change.txtChange, "s3cret");
    QTest::keyClicks(change.txtChange2, "s3cret");
    QTest::mouseClick(change.cmdChange, Qt::LeftButton);
    ::umask(umaskBefore);
    QVERIFY(m_passwords.matches("s3cret"));
    QCOMPARE(modeOf(path), 0600);
}

QUILLANE_TEST_MAIN(TestLogin)
#include "tst_login.moc"
