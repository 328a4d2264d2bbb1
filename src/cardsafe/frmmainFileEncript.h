#pragma once

#include "cardsafe/FileCryptRun.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quillane {

class CommonDialog;
class FileCryptJob;
class MultiLineField;

// The file encryption window: encrypts or decrypts one file in place under a
// password. It floats above the frame, exists at most once, and is discarded
// by Exit (or by closing it); the next use makes a fresh one.
//
// The card page uses it through instance(): setFileName() after its Open and
// Save As, showForEncrypting() / showForDecrypting() from its two buttons, and
// the fileEncrypted / fileDecrypted signals to disable those buttons.
//
// A run goes on a worker thread: the window keeps painting, shows the wait
// text and pointer (and a progress bar once the run has lasted half a
// second), and every control that could start, change or close a run is
// disabled until it ends; runningChanged tells the card page to do the same
// with its own. Closing the application during a run abandons it: the worker
// stops and the file stays as it was.
class frmmainFileEncript : public QWidget {
    Q_OBJECT
public:
    // The window, created unseen if there is none. The owner is what the
    // window opens centred on; the window stays above the owner's top level.
    static frmmainFileEncript *instance(QWidget *owner = nullptr);
    // The window if one exists, else nullptr.
    static frmmainFileEncript *existing();

    // Puts a path into txtFileName.
    void setFileName(const QString &path);
    QString fileName() const;

    // Shows the window with cmdDecrypt disabled, or with cmdEncrypt disabled.
    // A button disabled stays so until the window is discarded.
    void showForEncrypting();
    void showForDecrypting();

signals:
    // Emitted only after a run that replaced the file (not after a failure,
    // nor after a decryption whose content was empty and left the file as it was).
    void fileEncrypted(const QString &path);
    void fileDecrypted(const QString &path);
    // A run started (true) or ended (false).
    void runningChanged(bool running);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    explicit frmmainFileEncript(QWidget *owner);

    void cmdBrowse_Click();
    void cmdEncrypt_Click();
    void cmdDecrypt_Click();
    void cmdExit_Click();
    void run(bool encrypting);
    bool passwordTypedAgain();
    // The wait pointer and the status text of a run, or neither.
    void showBusy(bool busy, bool encrypting = false);
    void EncryptSelectedFile(const QString &path);
    void DecryptSelectedFile(const QString &path);
    void runFinished(const FileCryptRun::Result &result, const QList<CryptoMessage> &messages);
    void showProgress(qint64 done, qint64 total);
    void setRunning(bool running);
    bool reportRun(const FileCryptRun::Result &result, const QString &path);
    void showAndRaise();

    QPointer<QWidget> m_owner;
    bool m_placed = false;
    QLabel *m_lblMessage;
    MultiLineField *m_txtFileName;
    QPushButton *m_cmdBrowse;
    QLineEdit *m_txtPassword;
    QPushButton *m_cmdEncrypt;
    QPushButton *m_cmdDecrypt;
    QPushButton *m_cmdExit;
    CommonDialog *m_commonDialog1;
    QProgressBar *m_barProgress;
    FileCryptJob *m_job;
    QTimer m_progressDelay;
    // The run going: its file and direction, and what the action buttons
    // were before it disabled them.
    QString m_runPath;
    bool m_runEncrypting = false;
    bool m_encryptWasEnabled = true;
    bool m_decryptWasEnabled = true;
};

} // namespace quillane
