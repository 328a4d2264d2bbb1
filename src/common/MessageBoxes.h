#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace quillane {

// A modal box with a single OK button. An empty title means the application's.
void showMessage(QWidget *parent, const QString &text, const QString &title = {},
    QMessageBox::Icon icon = QMessageBox::NoIcon);

// A modal Yes/No question; true when the user answers Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &title = {},
    QMessageBox::Icon icon = QMessageBox::Question);

// A modal question before unsaved work is left: Save, Discard or Cancel
// (Escape). Returns the button pressed.
QMessageBox::StandardButton askSaveDiscardCancel(QWidget *parent, const QString &text, const QString &title = {});

// A modal warning whose way on is a button of its own (goText) beside
// Cancel; Cancel is the default and Escape's. True when the user goes on.
bool askGoOnOrCancel(QWidget *parent, const QString &text, const QString &goText, const QString &title = {});

} // namespace quillane
