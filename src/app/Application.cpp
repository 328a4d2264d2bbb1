#include "app/Application.h"

#include "app/PageNavigator.h"
#include "common/ApplicationLook.h"
#include "register/RegisterPageRecovery.h"
#include "register/frmCheck2.h"
#include "shell/MDIForm1.h"
#include "shell/frmChangePass.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <sodium.h>

#include <csignal>

static void initApplicationResources()
{
    Q_INIT_RESOURCE(app); // resources of a static library are not registered on their own
}

namespace quillane {

void prepareApplicationLook()
{
    applyApplicationLook();
    initApplicationResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/quillane.svg")));
    QApplication::setApplicationName(QStringLiteral("Quillane"));
    QApplication::setDesktopFileName(QStringLiteral("quillane"));
}

Application::Application()
{
    if (sodium_init() < 0)
        qFatal("libsodium could not be initialised");
    // Past a file size limit (ulimit -f) a write then fails with "File too
    // large" and the save reports it, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    prepareApplicationLook();

    m_login = std::make_unique<frmLogin>(m_passwords, m_instance);
    m_changePass = std::make_unique<frmChangePass>(m_passwords);
    connect(m_login.get(), &frmLogin::loginAccepted, this, &Application::onLoginAccepted);
    connect(m_login.get(), &frmLogin::changePasswordRequested, m_changePass.get(), &QWidget::show);
    connect(m_login.get(), &frmLogin::endApplicationRequested, this, &Application::end);
    connect(m_changePass.get(), &frmChangePass::passwordChanged, this, &Application::onPasswordChanged);
    connect(m_changePass.get(), &frmChangePass::cancelled, m_login.get(), &QWidget::show);
}

Application::~Application() = default;

bool Application::start()
{
    if (m_ended)
        return false;
    m_login->show();
    return !m_ended;
}

void Application::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Ending asks nothing, so typing not yet in the recovery copy goes there now.
    if (RegisterPageRecovery *recovery = m_pages ? m_pages->registerRecovery() : nullptr)
        recovery->keepNow();
    emit ended();
    QCoreApplication::exit(0);
}

MDIForm1 *Application::ensureFrame()
{
    if (!m_frame) {
        m_frame = std::make_unique<MDIForm1>();
        connect(m_frame.get(), &MDIForm1::closing, this, &Application::end);
        m_pages = new PageNavigator(m_frame.get(), this);
        connect(m_pages, &PageNavigator::endRequested, this, &Application::end);
    }
    return m_frame.get();
}

frmCheck2 *Application::registerPage() const
{
    return m_pages ? m_pages->registerPage() : nullptr;
}

void Application::showRegisterPage()
{
    MDIForm1 *frame = ensureFrame();
    frame->show();
    m_pages->showRegisterPage();
}

void Application::onLoginAccepted()
{
    showRegisterPage();
    m_login->hide();
    // Unsaved typing left by an earlier run comes first; otherwise the user's
    // current page reopens at once. Queued so the frame is up first.
    QTimer::singleShot(0, registerPage(), [this] {
        const bool restored = offerLeftRecoveryCopy();
        if (!m_pageToOpen.isEmpty())
            registerPage()->openPageAt(m_pageToOpen, 0); // asks first over restored typing
        else if (!restored)
            registerPage()->runOpenCommand();
    });
}

void Application::onPasswordChanged()
{
    showRegisterPage();
    // No Open on this way in, but a copy left by an earlier run is still
    // offered: typing on the page would otherwise overwrite it.
    QTimer::singleShot(0, registerPage(), [this] { offerLeftRecoveryCopy(); });
}

bool Application::offerLeftRecoveryCopy()
{
    return m_pages->registerRecovery()->offerLeftCopy();
}

} // namespace quillane
