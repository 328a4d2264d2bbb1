#pragma once

#include "shell/PasswordStore.h"
#include "shell/SingleInstance.h"

#include <QObject>

#include <memory>

namespace quillane {

class MDIForm1;
class PageNavigator;
class frmChangePass;
class frmCheck2;
class frmLogin;

// Builds the windows on demand and moves the user between them: login, the
// frame with its pages, the floating tools. Ending the application is
// immediate: nothing is asked and nothing is saved.
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // Shows the login window. False when the application already ended.
    bool start();
    // A page file to open once the user is in, in place of the page the
    // login offers (the file named on the command line).
    void setPageToOpen(const QString &filePath) { m_pageToOpen = filePath; }
    bool hasEnded() const { return m_ended; }

    frmLogin *login() const { return m_login.get(); }
    frmChangePass *changePassword() const { return m_changePass.get(); }
    MDIForm1 *frame() const { return m_frame.get(); }
    frmCheck2 *registerPage() const;
    PageNavigator *pages() const { return m_pages; }

signals:
    void ended();

public slots:
    void end();

private:
    void onLoginAccepted();
    void onPasswordChanged();
    void showRegisterPage();
    // True when the register page was restored from a recovery copy.
    bool offerLeftRecoveryCopy();
    MDIForm1 *ensureFrame();

    PasswordStore m_passwords;
    SingleInstance m_instance;
    std::unique_ptr<frmLogin> m_login;
    std::unique_ptr<frmChangePass> m_changePass;
    std::unique_ptr<MDIForm1> m_frame;
    PageNavigator *m_pages = nullptr;
    QString m_pageToOpen;
    bool m_ended = false;
};

// Style, fonts and icon every window of the application uses.
void prepareApplicationLook();

} // namespace quillane
