/*
 * Runs the single file encryption window. The user picks a file and types a password; run() checks
 * both, asks for the password a second time before encrypting, and hands the file to FileCryptJob,
 * which works in the background. Progress fills a bar that appears only after a delay, and
 * runFinished shows the engine's messages and the outcome, then emits fileEncrypted or
 * fileDecrypted. While a run goes, the controls are disabled and closing is refused. instance()
 * keeps at most one window, tracked by theWindow.
 */
#include "cardsafe/frmmainFileEncript.h"

#include "cardsafe/CryptoMessageBox.h"
#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/FileCryptJob.h"
#include "cardsafe/FileCryptRun.h"
#include "cardsafe/PasswordAgainDialog.h"
#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "common/MultiLineField.h"
#include "common/Twips.h"
#include "common/WindowPlacement.h"
#include "shell/CommonDialog.h"
#include "shell/PasswordField.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace quillane {
namespace {
// A QPointer, so it turns null on its own when the window is deleted after closing, and instance()
// then builds a new one.
QPointer<frmmainFileEncript> theWindow;

const char kEncrypting[] = "Encrypting file.  Please wait....";
const char kDecrypting[] = "Decrypting file.  Please wait....";
const char kEncrypted[] = "File encryption complete!";
const char kDecrypted[] = "File decryption complete!";
const char kPasswordsDiffer[] = "The two passwords are not the same. Nothing was encrypted.";

// A run shorter than this shows no progress bar.
constexpr int kProgressDelayMs = 500;
// The bar counts in thousandths of the run.
constexpr int kProgressSteps = 1000;

const QColor kMessageRed(0xFF, 0x00, 0x00);
const QColor kLabelDarkRed(0xC0, 0x00, 0x00);

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, const QRect &place)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption, const QRect &place)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

void colour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}
} // namespace

frmmainFileEncript *frmmainFileEncript::instance(QWidget *owner)
{
    // owner only matters on the first call; later calls return the window already built.
    if (!theWindow)
        theWindow = new frmmainFileEncript(owner);
    return theWindow;
}

frmmainFileEncript *frmmainFileEncript::existing()
{
    return theWindow;
}

frmmainFileEncript::frmmainFileEncript(QWidget *owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Window)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("frmmainFileEncript"));
    // The window is deleted when it closes; closeEvent clears theWindow first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("FileEncription"));
    setFixedSize(twipsSize(8385, 6015));
    setFont(classicFont("MS Sans Serif", 8));
    // The system's window-background colour, the one text fields have.
    QPalette background = palette();
    background.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    setPalette(background);

    m_lblMessage = makeLabel(this, "lblMessage", "", twipsRect(2400, 120, 3375, 495));
    m_lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    colour(m_lblMessage, kMessageRed);

    auto *lblFileName = makeLabel(this, "lblFileName", "File Name:", twipsRect(60, 600, 1530, 255));
    m_txtFileName = new MultiLineField(this);
    m_txtFileName->setObjectName(QStringLiteral("txtFileName"));
    m_txtFileName->setAccessibleName(QStringLiteral("File name"));
    m_txtFileName->setGeometry(twipsRect(1680, 600, 4815, 1245));
    m_txtFileName->setLineWrapMode(QTextEdit::WidgetWidth);
    m_txtFileName->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_cmdBrowse = makeButton(this, "cmdBrowse", "&Browse", twipsRect(6720, 600, 1455, 1290));
    m_cmdBrowse->setDefault(true);

    auto *lblPassword = makeLabel(this, "lblPassword", "Password:", twipsRect(135, 2040, 1410, 255));
    m_txtPassword = makePasswordField(this, "txtPassword", "Password", twipsRect(1680, 2040, 4815, 525));
    m_txtPassword->setFont(classicFont("MS Sans Serif", 12));

    for (QLabel *label : { lblFileName, lblPassword }) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setFont(classicFont("MS Sans Serif", 12, true));
        colour(label, kLabelDarkRed);
    }

    m_cmdEncrypt = makeButton(this, "cmdEncrypt", "&Encrypt", twipsRect(840, 3600, 1455, 975));
    m_cmdDecrypt = makeButton(this, "cmdDecrypt", "&Decrypt", twipsRect(3360, 3600, 1575, 975));
    m_cmdExit = makeButton(this, "cmdExit", "E&xit", twipsRect(6000, 3600, 1575, 975));
    for (QPushButton *button : { m_cmdEncrypt, m_cmdDecrypt, m_cmdExit })
        button->setFont(classicFont("MS Sans Serif", 12, true));

    m_commonDialog1 = new CommonDialog(this);

    m_barProgress = new QProgressBar(this);
    m_barProgress->setObjectName(QStringLiteral("barProgress"));
    m_barProgress->setGeometry(twipsRect(840, 4800, 6735, 330));
    m_barProgress->setRange(0, kProgressSteps);
    m_barProgress->hide();
    m_progressDelay.setSingleShot(true);
    m_progressDelay.setInterval(kProgressDelayMs);
    // If the run ends within the delay, setRunning(false) stops the timer before it fires, so a
    // short run never shows the bar.
    connect(&m_progressDelay, &QTimer::timeout, m_barProgress, &QWidget::show);

    m_job = new FileCryptJob(this);
    connect(m_job, &FileCryptJob::progress, this, &frmmainFileEncript::showProgress);
    connect(m_job, &FileCryptJob::finished, this, &frmmainFileEncript::runFinished);
    // Quitting during a run: the worker stops before the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, m_job, &FileCryptJob::abandon);

    // Browse is the default button: Enter in either field presses it.
    m_txtFileName->installEventFilter(this);
    m_txtPassword->installEventFilter(this);

    connect(m_cmdBrowse, &QPushButton::clicked, this, &frmmainFileEncript::cmdBrowse_Click);
    connect(m_cmdEncrypt, &QPushButton::clicked, this, &frmmainFileEncript::cmdEncrypt_Click);
    connect(m_cmdDecrypt, &QPushButton::clicked, this, &frmmainFileEncript::cmdDecrypt_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmmainFileEncript::cmdExit_Click);
}

void frmmainFileEncript::setFileName(const QString &path)
{
    m_txtFileName->setText(path);
}

QString frmmainFileEncript::fileName() const
{
    return m_txtFileName->toPlainText();
}

void frmmainFileEncript::showForEncrypting()
{
    m_cmdDecrypt->setEnabled(false);
    showAndRaise();
}

void frmmainFileEncript::showForDecrypting()
{
    m_cmdEncrypt->setEnabled(false);
    showAndRaise();
}

bool frmmainFileEncript::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_txtFileName || watched == m_txtPassword)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are taken here and click Browse; other keys reach the field as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_cmdBrowse->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmmainFileEncript::closeEvent(QCloseEvent *event)
{
    // The close box is refused while a run goes; the window waits for it.
    if (m_job->isRunning()) {
        event->ignore();
        return;
    }
    // Cleared here too, as well as by the QPointer, so instance() never returns a window that is
    // on its way out.
    if (theWindow == this)
        theWindow = nullptr;
    QWidget::closeEvent(event);
}

void frmmainFileEncript::showEvent(QShowEvent *event)
{
    // Centred over the owner only on the first showing; later showings keep where the user moved
    // it.
    if (!m_placed) {
        m_placed = true;
        centreOverOwner(this, m_owner);
    }
    QWidget::showEvent(event);
}

void frmmainFileEncript::cmdBrowse_Click()
{
    m_commonDialog1->Filter = QStringLiteral("CreditCard File|*.ccf|All Files|*.*");
    // Browse only replaces the file name when the user picked a file.
    if (m_commonDialog1->ShowOpen())
        m_txtFileName->setText(m_commonDialog1->FileName);
}

void frmmainFileEncript::cmdEncrypt_Click()
{
    run(true);
}

void frmmainFileEncript::cmdDecrypt_Click()
{
    run(false);
}

void frmmainFileEncript::cmdExit_Click()
{
    close();
}

void frmmainFileEncript::showBusy(bool busy, bool encrypting)
{
    if (!busy) {
        unsetCursor();
        m_lblMessage->clear();
        return;
    }
    setCursor(Qt::WaitCursor);
    m_lblMessage->setText(QString::fromLatin1(encrypting ? kEncrypting : kDecrypting));
    // Painted at once so the message is visible before the dialogs and the job's start that
    // follow.
    m_lblMessage->repaint();
}

void frmmainFileEncript::run(bool encrypting)
{
    showBusy(true, encrypting);

    // Each failed check shows why, drops the busy state and puts the focus on the field to
    // correct.
    const auto stop = [this](const char *text, const char *title, QWidget *focus) {
        showMessage(this, QString::fromLatin1(text), QString::fromLatin1(title), QMessageBox::Critical);
        showBusy(false);
        focus->setFocus();
    };
    const QString path = fileName();
    if (path.isEmpty())
        return stop("Please specify file to encrypt!", "No File", m_txtFileName);
    // Like a search for normal files: hidden files and folders don't count.
    const QFileInfo file(path);
    // Folders, missing files and hidden files are all refused here.
    if (!file.isFile() || file.isHidden())
        return stop("Invalid file name, or file missing!", "Invalid File", m_txtFileName);
    if (m_txtPassword->text().isEmpty())
        return stop(
            encrypting ? "Password required for encrypting file!" : "Password required for decrypting file!",
            "No Password", m_txtPassword);
    if (encrypting) {
        // A second layer would need two decryptions, the first of them
        // reporting success over a file still encrypted.
        if (EncryptedFileHeader::isEncryptedFile(path))
            return stop("This file is already encrypted.", "Already Encrypted", m_txtFileName);
        // Not busy while the user types.
        showBusy(false);
        // Cancelled or mismatched: passwordTypedAgain has already said so, and busy was dropped
        // above.
        if (!passwordTypedAgain())
            return;
        showBusy(true, encrypting);
    }

    // Kept for runFinished, which reports on this file and this direction.
    m_runPath = path;
    m_runEncrypting = encrypting;
    if (encrypting)
        EncryptSelectedFile(path);
    else
        DecryptSelectedFile(path);
}

// A typing slip in the password would lock the file away for good, so it is
// typed twice. False when cancelled or different (the mismatch is shown).
bool frmmainFileEncript::passwordTypedAgain()
{
    const std::optional<QString> again = PasswordAgainDialog::ask(this);
    if (!again)
        return false;
    if (*again == m_txtPassword->text())
        return true;
    showMessage(this, QString::fromLatin1(kPasswordsDiffer), QStringLiteral("Password Mismatch"),
        QMessageBox::Critical);
    m_txtPassword->setFocus();
    m_txtPassword->selectAll();
    return false;
}

void frmmainFileEncript::EncryptSelectedFile(const QString &path)
{
    // If the job does not start, the window stays out of the running state.
    if (m_job->start(path, m_txtPassword->text(), true))
        setRunning(true);
}

void frmmainFileEncript::DecryptSelectedFile(const QString &path)
{
    if (m_job->start(path, m_txtPassword->text(), false))
        setRunning(true);
}

void frmmainFileEncript::runFinished(const FileCryptRun::Result &result, const QList<CryptoMessage> &messages)
{
    setRunning(false);
    unsetCursor();
    // The engine's messages come first, in order, before the outcome is reported.
    const CryptoReporter show = cryptoMessageBox(this);
    for (const CryptoMessage &message : messages)
        show(message);
    // Only a replaced file counts as done; every other outcome clears the status line.
    if (!reportRun(result, m_runPath)) {
        m_lblMessage->clear();
        return;
    }
    m_lblMessage->setText(QString::fromLatin1(m_runEncrypting ? kEncrypted : kDecrypted));
    if (m_runEncrypting)
        emit fileEncrypted(m_runPath);
    else
        emit fileDecrypted(m_runPath);
}

void frmmainFileEncript::showProgress(qint64 done, qint64 total)
{
    // With 3 MiB done of 12 MiB the bar shows 3 × 1000 / 12 = 250; an empty file (total 0) shows
    // full.
    m_barProgress->setValue(total > 0 ? int(done * kProgressSteps / total) : kProgressSteps);
}

void frmmainFileEncript::setRunning(bool running)
{
    if (running) {
        // Remembered because showForEncrypting or showForDecrypting may have disabled one of them;
        // the end of the run restores them as they were.
        m_encryptWasEnabled = m_cmdEncrypt->isEnabled();
        m_decryptWasEnabled = m_cmdDecrypt->isEnabled();
        m_barProgress->setValue(0);
        m_progressDelay.start();
    } else {
        m_progressDelay.stop();
        m_barProgress->hide();
    }
    // While running, both are off; afterwards each is on only if it was on before.
    m_cmdEncrypt->setEnabled(!running && m_encryptWasEnabled);
    m_cmdDecrypt->setEnabled(!running && m_decryptWasEnabled);
    for (QWidget *control : std::initializer_list<QWidget *> { m_cmdBrowse, m_txtFileName, m_txtPassword, m_cmdExit })
        control->setEnabled(!running);
    emit runningChanged(running);
}

bool frmmainFileEncript::reportRun(const FileCryptRun::Result &result, const QString &path)
{
    const QString fileError = QStringLiteral("File Error");
    // Only Replaced counts as success; each failure with something to tell gets its own box, and
    // each case returns false.
    switch (result.outcome) {
    case FileCryptRun::Outcome::Replaced:
        return true;
    case FileCryptRun::Outcome::Refused:
    case FileCryptRun::Outcome::Cancelled:
        break; // the engine has said why, or nobody is left to tell
    case FileCryptRun::Outcome::Unreadable:
        showMessage(this, QStringLiteral("Unable to read the file:\n%1\n\n%2").arg(path, result.reason),
            fileError, QMessageBox::Critical);
        break;
    case FileCryptRun::Outcome::ReadOnly:
        showMessage(this, QStringLiteral("The file is read-only and was left as it is:\n%1").arg(path),
            fileError, QMessageBox::Critical);
        break;
    case FileCryptRun::Outcome::Unwritable:
        showMessage(this,
            QStringLiteral("Unable to replace the file, which was left as it is:\n%1\n\n%2")
                .arg(path, result.reason),
            fileError, QMessageBox::Critical);
        break;
    case FileCryptRun::Outcome::NotOnDisk:
        showMessage(this,
            QStringLiteral("Unable to make sure the file is safely on disk:\n%1\n\n%2")
                .arg(path, result.reason),
            fileError, QMessageBox::Critical);
        break;
    }
    return false;
}

void frmmainFileEncript::showAndRaise()
{
    // show() alone leaves an already open window behind others; raise and activateWindow bring it
    // to the front.
    show();
    raise();
    activateWindow();
}

} // namespace quillane
