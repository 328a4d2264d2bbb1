#include "app/Application.h"

#include "common/ApplicationLook.h"
#include "register/frmCheck2.h"
#include "shell/MDIForm1.h"
#include "shell/frmChangePass.h"
#include "shell/frmLogin.h"
#include "tools/DeskTools.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <sodium.h>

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
    emit ended();
    QCoreApplication::exit(0);
}

MDIForm1 *Application::ensureFrame()
{
    if (!m_frame) {
        m_frame = std::make_unique<MDIForm1>();
        connect(m_frame.get(), &MDIForm1::closing, this, &Application::end);
        m_deskTools = std::make_unique<DeskTools>(m_frame.get());
    }
    return m_frame.get();
}

void Application::showRegisterPage()
{
    MDIForm1 *frame = ensureFrame();
    if (!m_register) {
        m_register = new frmCheck2;
        connect(m_register, &frmCheck2::exitRequested, this, &Application::end);
        connect(m_register, &frmCheck2::calculatorRequested, m_deskTools.get(), &DeskTools::showCalculator);
        connect(m_register, &frmCheck2::calendarRequested, m_deskTools.get(), &DeskTools::showCalendar);
    }
    frame->show();
    frame->showPage(m_register);
}

void Application::onLoginAccepted()
{
    showRegisterPage();
    m_login->hide();
    // The user's current page reopens at once; queued so the frame is up first.
    QTimer::singleShot(0, m_register, [page = m_register] {
        if (page)
            page->mnuOpen->trigger();
    });
}

void Application::onPasswordChanged()
{
    showRegisterPage();
}

} // namespace quillane
