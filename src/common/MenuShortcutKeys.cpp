#include "common/MenuShortcutKeys.h"

#include "common/ApplicationFilter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

namespace quillane {
namespace {

constexpr char kMenuOwnerProperty[] = "quillaneMenuOwner";

bool matches(const QAction *action, const QKeySequence &keys)
{
    if (!action->isEnabled())
        return false;
    const QList<QKeySequence> shortcuts = action->shortcuts();
    return std::any_of(shortcuts.begin(), shortcuts.end(), [&](const QKeySequence &s) { return s == keys; });
}

QAction *findIn(const QList<QAction *> &actions, const QKeySequence &keys)
{
    for (QAction *action : actions) {
        if (matches(action, keys))
            return action;
        if (QMenu *menu = action->menu())
            if (QAction *inner = findIn(menu->actions(), keys))
                return inner;
    }
    return nullptr;
}

// A shortcut of the focused widget's own page or window: the shortcut map
// runs it as soon as the field stops claiming the keys.
QAction *ownShortcut(QWidget *focus, const QKeySequence &keys)
{
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (QAction *action = findIn(w->actions(), keys))
            return action;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// A shortcut of the menu bar of the main window a tool window floats over.
QAction *ownerShortcut(QWidget *focus, const QKeySequence &keys)
{
    QWidget *window = focus->window();
    if (window->isModal())
        return nullptr;
    const auto owner = window->property(kMenuOwnerProperty).value<QPointer<QObject>>();
    auto *mainWindow = qobject_cast<QMainWindow *>(owner.data());
    if (!mainWindow || !mainWindow->isVisible())
        return nullptr;
    return findIn(mainWindow->menuBar()->actions(), keys);
}

class MenuShortcutPriority : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            return false; // plain typing always belongs to the field
        const QKeySequence keys(key->keyCombination());
        auto *focus = static_cast<QWidget *>(watched);
        if (type == QEvent::ShortcutOverride)
            // Withheld from the field, so the shortcut map gets the keys.
            return ownShortcut(focus, keys) || ownerShortcut(focus, keys);
        // A key press only arrives when no shortcut of the focused window
        // took the keys: run the owner's menu item here.
        if (QAction *action = ownerShortcut(focus, keys)) {
            action->trigger();
            return true;
        }
        return false;
    }
};

} // namespace

void giveMenuShortcutsPriority()
{
    installApplicationFilterOnce<MenuShortcutPriority>();
}

void shareMenuShortcuts(QWidget *toolWindow, QWidget *mainWindow)
{
    toolWindow->setProperty(kMenuOwnerProperty, QVariant::fromValue(QPointer<QObject>(mainWindow)));
}

} // namespace quillane
