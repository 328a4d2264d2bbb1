/*
 * Builds the menus and actions a page offers its frame: top-level entries go into m_menuBarActions
 * for the frame to show, and menu items get page-scoped shortcuts. Every menu and action is a
 * child of the page.
 */
#include "shell/FramePage.h"

#include <QAction>
#include <QMenu>

namespace quillane {

FramePage::FramePage(QWidget *parent)
    : QWidget(parent)
{
}

QMenu *FramePage::addMenuBarMenu(const QString &title, const QString &objectName)
{
    auto *menu = new QMenu(title, this);
    menu->setObjectName(objectName);
    menu->menuAction()->setObjectName(objectName);
    m_menuBarActions.append(menu->menuAction());
    return menu;
}

QAction *FramePage::addMenuItem(
    QMenu *menu, const QString &text, const QString &objectName, const QKeySequence &shortcut)
{
    auto *action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // The shortcut fires only while focus is on the page or one of its child widgets.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    menu->addAction(action);
    addAction(action); // shortcuts work while the page has the focus, frame or not
    return action;
}

QAction *FramePage::addPrintItem(QMenu *menu)
{
    return addMenuItem(
        menu, QStringLiteral("&Print"), QStringLiteral("mnuPrint"), QKeySequence(Qt::CTRL | Qt::Key_P));
}

QAction *FramePage::addExitItem(QMenu *menu)
{
    return addMenuItem(
        menu, QStringLiteral("&Exit"), QStringLiteral("mnuExit"), QKeySequence(Qt::CTRL | Qt::Key_E));
}

// Unlike addMenuBarMenu there is no menu here; the bar shows the action itself.
QAction *FramePage::addMenuBarItem(const QString &text, const QString &objectName)
{
    auto *action = new QAction(text, this);
    action->setObjectName(objectName);
    m_menuBarActions.append(action);
    return action;
}

} // namespace quillane
