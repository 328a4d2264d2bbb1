/*
 * Ties one window to its printer selection dialog. requestPrint hides controls for paper, raises
 * the request flag and opens the dialog, and the dialog calls endRequest when it closes. The flag
 * is the off-screen button's explicit disabled state, or m_requested when there is no button.
 * Hidden controls are tracked by QPointer, so any deleted in the meantime are skipped when they
 * are shown again.
 */
#include "printing/PrintClient.h"

#include "printing/PrinterSelection.h"

#include <QWidget>

namespace quillane {

PrintClient::PrintClient(QWidget *window, QWidget *flagButton)
    : QObject(window)
    , m_flagButton(flagButton)
{
    setObjectName(QStringLiteral("printClient"));
    // The flag is a button off the page; the keyboard can still reach it.
    if (flagButton)
        flagButton->setAccessibleName(QStringLiteral("Print request"));
    setRequested(false);
}

PrintClient *PrintClient::of(const QWidget *window)
{
    // Direct children only, so a client belonging to a nested child window is not taken for this
    // window's.
    return window ? window->findChild<PrintClient *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

PrintClient *PrintClient::attach(QWidget *window, QWidget *flagButton)
{
    PrintClient *client = of(window);
    return client ? client : new PrintClient(window, flagButton);
}

QWidget *PrintClient::window() const
{
    return static_cast<QWidget *>(parent());
}

QString PrintClient::jobTitle() const
{
    if (!m_jobTitle.isEmpty())
        return m_jobTitle;
    const QString caption = window()->windowTitle().trimmed();
    return caption.isEmpty() ? window()->objectName() : caption;
}

bool PrintClient::isRequested() const
{
    // Explicitly disabled, not merely inside a disabled window.
    if (m_flagButton)
        return m_flagButton->testAttribute(Qt::WA_ForceDisabled);
    return m_requested;
}

void PrintClient::setRequested(bool requested)
{
    m_requested = requested;
    if (m_flagButton)
        m_flagButton->setEnabled(!requested);
}

void PrintClient::requestPrint(const QList<QWidget *> &hideForPaper)
{
    for (QWidget *control : hideForPaper) {
        if (!control || control->isHidden())
            continue;
        control->hide();
        // Only controls this call hid are remembered, so ones already hidden stay hidden
        // afterwards.
        m_hiddenForPaper.append(control);
    }
    setRequested(true);
    if (m_dialog)
        m_dialog->openFor(this);
    else {
        qWarning("No printer selection dialog serves %s", qPrintable(window()->objectName()));
        endRequest(); // nothing may stay hidden
    }
}

void PrintClient::endRequest()
{
    // Read before the flag is cleared; a call with nothing pending emits no signal.
    const bool wasRequested = isRequested() || !m_hiddenForPaper.isEmpty();
    setRequested(false);
    const auto hidden = std::exchange(m_hiddenForPaper, {});
    for (const QPointer<QWidget> &control : hidden)
        if (control)
            control->show();
    if (wasRequested)
        emit printFinished();
}

} // namespace quillane
