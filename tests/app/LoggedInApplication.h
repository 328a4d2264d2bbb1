#pragma once

#include "app/Application.h"
#include "app/PageNavigator.h"
#include "shell/CommonDialog.h"
#include "shell/frmLogin.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace quillane::test {

// The application as the user finds it after logging in with the empty
// password and cancelling the Open dialog that follows: the register page
// in its frame. Null when that did not happen.
inline std::unique_ptr<Application> startLoggedIn()
{
    auto app = std::make_unique<Application>();
    CommonDialog::cancelNext(); // the Open that follows the login
    if (!app->start())
        return nullptr;
    QTest::qWait(0);
    QTest::mouseClick(app->login()->cmdOK, Qt::LeftButton);
    QTest::qWait(0);
    if (!app->pages() || !app->pages()->registerPage() || CommonDialog::hasScriptedAnswers())
        return nullptr;
    return app;
}

} // namespace quillane::test
