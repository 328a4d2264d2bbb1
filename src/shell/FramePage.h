#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;

namespace quillane {

// A page that lives inside the frame window. Pages tell the frame what caption
// and size they want through signals, so they can be tested without a frame;
// the frame calls activate() each time the page becomes the active child and
// shows the page's menus in its menu bar while the page is active.
//
// A part of a page that refers to it (an event filter on its controls, a
// command object) must end in the page's own destructor: hold it in a
// std::unique_ptr member, not as a QObject child. Children outlive the
// derived page, and the controls' teardown still sends them events.
class FramePage : public QWidget {
    Q_OBJECT
public:
    explicit FramePage(QWidget *parent = nullptr);

    virtual void activate() { }
    // Asked before the frame closes: a page holding unsaved work may ask the
    // user, and false keeps the frame open.
    virtual bool confirmClose() { return true; }

    // The entries of the frame's menu bar while this page is active.
    const QList<QAction *> &menuBarActions() const { return m_menuBarActions; }

signals:
    void frameCaptionRequested(const QString &caption);
    void frameSizeRequested(int widthTwips, int heightTwips);

protected:
    // A top-level menu; its items' shortcuts work on the page itself too.
    QMenu *addMenuBarMenu(const QString &title, const QString &objectName);
    // A menu item inside one of the page's menus.
    QAction *addMenuItem(
        QMenu *menu, const QString &text, const QString &objectName, const QKeySequence &shortcut = {});
    // The "&Print" (Ctrl+P) and "&Exit" (Ctrl+E) items of a page's File menu.
    QAction *addPrintItem(QMenu *menu);
    QAction *addExitItem(QMenu *menu);
    // A top-level item that runs a command itself.
    QAction *addMenuBarItem(const QString &text, const QString &objectName);

private:
    QList<QAction *> m_menuBarActions;
};

} // namespace quillane
