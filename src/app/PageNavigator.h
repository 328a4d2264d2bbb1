#pragma once

#include "booklet/frmCheck.h"
#include "booklet/frmCheck5.h"
#include "booklet/frmCheckCover.h"
#include "cardsafe/frmCheck4.h"
#include "history/HistoryWindow.h"
#include "reconcile/ReconcileWindow.h"
#include "register/RegisterPageRecovery.h"
#include "register/frmCheck2.h"

#include <QObject>
#include <QPointer>

namespace quillane {

class CalibrationOffset;
class DeskTools;
class MDIForm1;
class PrinterSelection;

// Moves the user between the pages of the frame: each page exists at most
// once, is created on first use, and leaving it only hides it — except the
// card page, discarded by its Exit, and the shaded booklet window, created
// afresh by the cover's Go Back. Also owns the two printer dialogs and hands
// each printable page to the one that serves it, and the printer's
// calibration offset that both booklet windows share.
class PageNavigator : public QObject {
    Q_OBJECT
public:
    explicit PageNavigator(MDIForm1 *frame, QObject *parent = nullptr);
    ~PageNavigator() override;

    void showRegisterPage();

    frmCheck2 *registerPage() const { return m_register; }
    RegisterPageRecovery *registerRecovery() const { return m_registerRecovery; }
    frmCheck *shadedBooklet() const { return m_shaded; }
    frmCheck5 *unshadedBooklet() const { return m_unshaded; }
    frmCheckCover *coverPage() const { return m_cover; }
    frmCheck4 *cardPage() const { return m_card; }
    DeskTools *deskTools() const { return m_deskTools; }
    PrinterSelection *printerSelection3() const { return m_printer3; }
    PrinterSelection *printerSelection4() const { return m_printer4; }
    CalibrationOffset *calibrationOffset() const { return m_calibration; }
    HistoryWindow *historyWindow() const { return m_history; }
    ReconcileWindow *reconcileWindow() const { return m_reconcile; }

signals:
    // A page asked to end the application.
    void endRequested();

private:
    frmCheck2 *ensureRegisterPage();
    frmCheck *ensureShadedBooklet();
    frmCheck5 *ensureUnshadedBooklet();
    frmCheckCover *ensureCoverPage();
    frmCheck4 *ensureCardPage();

    void showShadedBooklet();
    void showUnshadedBooklet();
    void showCoverPage();
    void showCardPage();
    void closeCardPage();
    void coverGoBack();
    // File > Export… of the register page.
    void showExportDialog();
    // File > History… of the register page: one window, kept once opened.
    void showHistoryWindow();
    // File > Reconcile… of the register page or the history: one window at a
    // time, over that folder.
    void showReconcileWindow(const QString &folder);
    QString registerFolder() const;

    MDIForm1 *m_frame;
    DeskTools *m_deskTools;
    PrinterSelection *m_printer3;
    PrinterSelection *m_printer4;
    CalibrationOffset *m_calibration;
    QPointer<frmCheck2> m_register;
    QString m_registerFile; // the file the register page was last opened from or saved to
    QPointer<RegisterPageRecovery> m_registerRecovery;
    QPointer<frmCheck> m_shaded;
    QPointer<frmCheck5> m_unshaded;
    QPointer<frmCheckCover> m_cover;
    QPointer<frmCheck4> m_card;
    QPointer<HistoryWindow> m_history;
    QPointer<ReconcileWindow> m_reconcile;
    QString m_historyPageFolder; // the register page's folder the history last opened
};

} // namespace quillane
