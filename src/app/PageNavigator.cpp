/*
 * Builds each page of the frame on first use through the ensure methods. Each of these wires the
 * page's signals to moves between pages, hands the printable page to one of the two printer
 * selections, and, for the booklet windows, shares the one calibration offset. Pages are held in
 * QPointer fields, so a page deleted elsewhere reads as null and is built again the next time it
 * is shown. Moving on usually hides the page left through the frame. Card page close and the
 * cover's Go Back instead clear the field and unload the page. Every Exit signal of a page is
 * forwarded as endRequested.
 */
#include "app/PageNavigator.h"

#include "booklet/CalibrationOffset.h"
#include "export/ExportDialog.h"
#include "history/HistoryWindow.h"
#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"
#include "register/RegisterPageRecovery.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "statements/ExportClearedMarks.h"
#include "tools/DeskTools.h"

#include <QFileInfo>
#include <QPushButton>

namespace quillane {

// Desk tools, both printer selections and the calibration offset exist from the start; every page
// waits until it is first shown. The printer selections are parented to the frame, not to this
// object.
PageNavigator::PageNavigator(MDIForm1 *frame, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
    , m_deskTools(new DeskTools(frame, this))
    , m_printer3(new PrinterSelection(PrinterSelection::PrinterSelection3, frame))
    , m_printer4(new PrinterSelection(PrinterSelection::PrinterSelection4, frame))
    , m_calibration(new CalibrationOffset(this))
{
}

PageNavigator::~PageNavigator() = default;

void PageNavigator::showExportDialog()
{
    // Field numbers run from 1 to kFieldCount inclusive. The register page is dereferenced without
    // a check, which holds only because this slot is connected to that page's own exportRequested.
    QStringList texts;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        texts.append(m_register->fieldText(field));
    ExportDialog dialog(texts, m_registerFile, m_register);
    // The dialog gets the function itself and reads cleared marks through it when it needs them.
    dialog.setClearedMarkingSource(readClearedMarking);
    dialog.exec();
}

void PageNavigator::showHistoryWindow()
{
    if (!m_history) {
        // The signals are connected only when the window is created, so showing it again adds no
        // second connection.
        m_history = new HistoryWindow(m_frame);
        connect(m_history, &HistoryWindow::openPageRequested, this, [this](const QString &file, int row) {
            // The register page is shown, and built if it is missing, before openPageAt, because
            // m_register can be null until then.
            showRegisterPage();
            m_frame->activateWindow();
            m_register->openPageAt(file, row);
        });
        connect(m_history, &HistoryWindow::reconcileRequested, this, &PageNavigator::showReconcileWindow);
    }
    // The page's folder, unless the window already shows it or the user
    // chose another there since the page last changed folder.
    const QString pageFolder = registerFolder();
    if (pageFolder != m_historyPageFolder) {
        m_historyPageFolder = pageFolder;
        m_history->openFolder(pageFolder);
    }
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

QString PageNavigator::registerFolder() const
{
    // With no file opened or saved yet, the common dialog's start folder stands in for the page's
    // folder.
    return m_registerFile.isEmpty() ? CommonDialog::startFolder() : QFileInfo(m_registerFile).absolutePath();
}

void PageNavigator::showReconcileWindow(const QString &folder)
{
    // Close with WA_DeleteOnClose only schedules the deletion, so the QPointer would still be set;
    // clearing it lets the block below build the window for the new folder at once.
    if (m_reconcile && m_reconcile->folder() != folder) {
        m_reconcile->close(); // deleted on close
        m_reconcile = nullptr;
    }
    if (!m_reconcile) {
        // The date order comes from the history window's Day First menu item; without a history
        // window it is MonthFirst.
        const bool dayFirst = m_history && m_history->mnuDayFirst->isChecked();
        // ensureRegisterPage gives the reconcile window a register page even when none has been
        // shown yet.
        m_reconcile = new ReconcileWindow(folder, ensureRegisterPage(), m_registerFile,
                                          dayFirst ? DateOrder::DayFirst : DateOrder::MonthFirst, m_frame);
        m_reconcile->setAttribute(Qt::WA_DeleteOnClose);
        // Reconciling changes the cleared marks the history shows.
        connect(m_reconcile, &ReconcileWindow::reconciled, this, [this] {
            // The history reloads only when it has a folder open; otherwise there is nothing it
            // shows that reconciling could change.
            if (m_history && !m_history->folder().isEmpty())
                m_history->openFolder(m_history->folder());
        });
    }
    m_reconcile->show();
    m_reconcile->raise();
    m_reconcile->activateWindow();
}

frmCheck2 *PageNavigator::ensureRegisterPage()
{
    if (m_register)
        return m_register;
    m_register = new frmCheck2;
    m_registerRecovery = new RegisterPageRecovery(*m_register);
    // The register page prints through the third printer selection; the card page is added to the
    // same selection after it.
    m_printer3->addClient(PrintClient::attach(m_register, m_register->Command113));
    connect(m_register, &frmCheck2::exitRequested, this, &PageNavigator::endRequested);
    connect(m_register, &frmCheck2::bookletRequested, this, [this] {
        m_frame->hidePage(m_register);
        showShadedBooklet();
    });
    connect(m_register, &frmCheck2::cardSafeRequested, this, [this] {
        m_frame->hidePage(m_register);
        // The frame is resized only after the card page is shown.
        showCardPage();
        m_frame->setSizeTwips(14500, 10710);
    });
    connect(m_register, &frmCheck2::calculatorRequested, m_deskTools, &DeskTools::showCalculator);
    connect(m_register, &frmCheck2::calendarRequested, m_deskTools, &DeskTools::showCalendar);
    // Kept current on each open and save, because the export dialog, registerFolder and a new
    // reconcile window all take the file from here.
    connect(m_register, &frmCheck2::fileOpenedOrSaved, this, [this](const QString &fileName) {
        m_registerFile = fileName;
    });
    connect(m_register, &frmCheck2::exportRequested, this, &PageNavigator::showExportDialog);
    connect(m_register, &frmCheck2::historyRequested, this, &PageNavigator::showHistoryWindow);
    connect(m_register, &frmCheck2::reconcileRequested, this, [this] { showReconcileWindow(registerFolder()); });
    return m_register;
}

frmCheck *PageNavigator::ensureShadedBooklet()
{
    if (m_shaded)
        return m_shaded;
    m_shaded = new frmCheck;
    // Both booklet windows get the same offset object, so a calibration made in one holds in the
    // other.
    m_shaded->shareCalibration(m_calibration);
    m_printer4->addClient(PrintClient::attach(m_shaded, m_shaded->Command1));
    connect(m_shaded, &BookletPage::goBackRequested, this, [this] {
        m_frame->hidePage(m_shaded);
        showRegisterPage();
    });
    connect(m_shaded, &BookletPage::switchShadingRequested, this, [this] {
        m_frame->hidePage(m_shaded);
        showUnshadedBooklet();
    });
    connect(m_shaded, &BookletPage::coverRequested, this, [this] {
        // The shaded booklet's cover request hides the unshaded booklet as well, when it exists;
        // the unshaded booklet's own handler hides only itself.
        showCoverPage();
        m_frame->hidePage(m_shaded);
        if (m_unshaded)
            m_frame->hidePage(m_unshaded);
    });
    connect(m_shaded, &BookletPage::exitRequested, this, &PageNavigator::endRequested);
    return m_shaded;
}

frmCheck5 *PageNavigator::ensureUnshadedBooklet()
{
    if (m_unshaded)
        return m_unshaded;
    m_unshaded = new frmCheck5;
    m_unshaded->shareCalibration(m_calibration);
    m_printer4->addClient(PrintClient::attach(m_unshaded, m_unshaded->Command1));
    connect(m_unshaded, &BookletPage::goBackRequested, this, [this] {
        m_frame->hidePage(m_unshaded);
        showRegisterPage();
    });
    connect(m_unshaded, &BookletPage::switchShadingRequested, this, [this] {
        m_frame->hidePage(m_unshaded);
        showShadedBooklet();
    });
    connect(m_unshaded, &BookletPage::coverRequested, this, [this] {
        showCoverPage();
        m_frame->hidePage(m_unshaded);
    });
    connect(m_unshaded, &BookletPage::exitRequested, this, &PageNavigator::endRequested);
    return m_unshaded;
}

frmCheckCover *PageNavigator::ensureCoverPage()
{
    if (m_cover)
        return m_cover;
    m_cover = new frmCheckCover;
    m_printer4->addClient(PrintClient::attach(m_cover, m_cover->Command1));
    connect(m_cover, &frmCheckCover::goBackRequested, this, &PageNavigator::coverGoBack);
    connect(m_cover, &frmCheckCover::exitRequested, this, &PageNavigator::endRequested);
    return m_cover;
}

frmCheck4 *PageNavigator::ensureCardPage()
{
    if (m_card)
        return m_card;
    m_card = new frmCheck4;
    m_printer3->addClient(m_card->printClient()); // after the register page's
    connect(m_card, &frmCheck4::closeRequested, this, &PageNavigator::closeCardPage);
    // The card page's Exit also hides the register page, if it exists, before the end is
    // requested.
    connect(m_card, &frmCheck4::exitRequested, this, [this] {
        if (m_register)
            m_frame->hidePage(m_register);
        emit endRequested();
    });
    return m_card;
}

void PageNavigator::showRegisterPage()
{
    m_frame->showPage(ensureRegisterPage());
}

void PageNavigator::showShadedBooklet()
{
    m_frame->showPage(ensureShadedBooklet());
}

void PageNavigator::showUnshadedBooklet()
{
    m_frame->showPage(ensureUnshadedBooklet());
}

void PageNavigator::showCoverPage()
{
    m_frame->showPage(ensureCoverPage());
}

void PageNavigator::showCardPage()
{
    m_frame->showPage(ensureCardPage());
}

void PageNavigator::closeCardPage()
{
    // The field is cleared before unloading, so the next card request builds a new page instead of
    // reaching the one being unloaded.
    frmCheck4 *card = m_card;
    m_card = nullptr;
    m_frame->unloadPage(card);
    showRegisterPage();
}

void PageNavigator::coverGoBack()
{
    // The shaded window always comes back in its initial state.
    if (m_shaded) {
        // Cleared first for the same reason as the card page: showShadedBooklet below then builds
        // a new window instead of reusing the old one.
        frmCheck *old = m_shaded;
        m_shaded = nullptr;
        m_frame->unloadPage(old);
    }
    showShadedBooklet();
    // The cover is hidden only after the new shaded window is shown.
    m_frame->hidePage(m_cover);
}

} // namespace quillane
