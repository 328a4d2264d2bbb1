#pragma once

#include "register/PageRecoveryFile.h"
#include "register/RegisterWindowTexts.h"

#include <QObject>

namespace quillane {

class PageRecovery;
class RecoveredCaption;
class frmCheck2;

// Gives the register page a recovery copy: the page's changes, saves and
// opens drive a PageRecovery, and at start a copy an earlier run left is
// offered back to the user.
class RegisterPageRecovery : public QObject {
    Q_OBJECT
public:
    RegisterPageRecovery(frmCheck2 &page, const PageRecoveryFile &file = PageRecoveryFile());

    // Asks whether to restore a copy left by an earlier run. True when the
    // page was filled from it; false when there was none (or a damaged one,
    // now removed) or the user discarded it.
    bool offerLeftCopy();
    // The application ends: the copy is brought up to date at once.
    void keepNow();

    PageRecovery *model() const { return m_recovery; }

private:
    bool askToRestore(const RecoveryCopy &copy);

    frmCheck2 &m_page;
    RegisterWindowTexts m_texts;
    PageRecovery *m_recovery;
    RecoveredCaption *m_caption;
};

} // namespace quillane
