/*
 * Wraps QMessageBox in four modal shapes. Each builds a box on the stack with the given parent,
 * puts the application's title in place of an empty one, runs it with exec() and turns the answer
 * into a bool or the standard button pressed.
 */
#include "common/MessageBoxes.h"

#include "common/AppInfo.h"

#include <QPushButton>

namespace quillane {
namespace {
QString titleOrDefault(const QString &title)
{
    return title.isEmpty() ? QString::fromLatin1(kApplicationTitle) : title;
}
} // namespace

void showMessage(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon)
{
    QMessageBox box(icon, titleOrDefault(title), text, QMessageBox::Ok, parent);
    box.exec();
}

bool askYesNo(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon)
{
    QMessageBox box(icon, titleOrDefault(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

QMessageBox::StandardButton askSaveDiscardCancel(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, titleOrDefault(title), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // exec() returns the pressed standard button's value here. Escape closes the box as Cancel.
    return QMessageBox::StandardButton(box.exec());
}

bool askGoOnOrCancel(QWidget *parent, const QString &text, const QString &goText, const QString &title)
{
    QMessageBox box(QMessageBox::Warning, titleOrDefault(title), text, QMessageBox::Cancel, parent);
    QPushButton *goOn = box.addButton(goText, QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // The check compares the clicked button, because a button added by its text has no standard
    // value that exec()'s result could be compared with. Escape clicks Cancel, so it gives false.
    return box.clickedButton() == goOn;
}

} // namespace quillane
