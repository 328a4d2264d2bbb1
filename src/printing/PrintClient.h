#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "printing/PrinterSelection.h"

class QWidget;

namespace quillane {

// The printing side of one window that prints through a printer selection
// dialog. It lives as a child of the window.
//
// The request flag is the enabled state of the window's off-screen flag
// button (disabled = a print is requested); without a button it is a plain
// boolean. The window asks with requestPrint(); the dialog prints the window
// if it is the one to serve, then ends the request when it closes, and the
// controls hidden for paper come back.
class PrintClient : public QObject {
    Q_OBJECT
public:
    // Becomes a child of the window. flagButton may be null.
    PrintClient(QWidget *window, QWidget *flagButton);

    // The client of a window, or null when it has none.
    static PrintClient *of(const QWidget *window);
    // The client of a window, made on first use. The window's print command
    // and the code that hands the window to its dialog may both call it,
    // in either order.
    static PrintClient *attach(QWidget *window, QWidget *flagButton);

    QWidget *window() const;

    // Title of the print job; the window's caption or name when not set.
    QString jobTitle() const;
    void setJobTitle(const QString &title) { m_jobTitle = title; }

    bool isRequested() const;

    // Hides the given controls in this order, sets the request flag and opens
    // the dialog without waiting for it. The controls that were shown come
    // back when the dialog closes, whichever way it closes.
    void requestPrint(const QList<QWidget *> &hideForPaper = {});

signals:
    // The request ended (printed, cancelled, closed, or no printer) and the
    // hidden controls are back.
    void printFinished();

private:
    friend class PrinterSelection;
    void setRequested(bool requested);
    // Called by the dialog when it closes.
    void endRequest();

    QPointer<QWidget> m_flagButton;
    QPointer<PrinterSelection> m_dialog;
    QList<QPointer<QWidget>> m_hiddenForPaper;
    QString m_jobTitle;
    bool m_requested = false;
};

} // namespace quillane
