/*
 * Connects the register page to a PageRecovery that keeps a recovery copy, and at start offers
 * back a copy an earlier run left. The page's text changes, typed edits, opens and saves, new
 * pages and clears are each forwarded as signals. A new page is reported as matching no file. The
 * page asks for unsaved work through a guarded pointer, so once the PageRecovery is destroyed the
 * answer is false.
 */
#include "register/RegisterPageRecovery.h"

#include "common/AppInfo.h"
#include "register/PageRecovery.h"
#include "register/RecoveredCaption.h"
#include "register/RegisterPageMessages.h"
#include "register/frmCheck2.h"

#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace quillane {
namespace {

using namespace registermessages;

// Formats a time for the restore question: converted to local time, the long date format, then ",
// " and the short time format.
QString whenText(const QDateTime &when)
{
    const QDateTime local = when.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::LongFormat) + QStringLiteral(", ")
        + locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace

// Parented to the page, so the page's lifetime bounds this object's; m_recovery is in turn
// parented to this object.
RegisterPageRecovery::RegisterPageRecovery(frmCheck2 &page, const PageRecoveryFile &file)
    : QObject(&page)
    , m_page(page)
    , m_texts(page)
    , m_recovery(new PageRecovery(m_texts, file, this))
    , m_caption(new RecoveredCaption(page))
{
    setObjectName(QStringLiteral("RegisterPageRecovery"));
    connect(&page, &frmCheck2::fieldTextChanged, m_recovery, &PageRecovery::pageChanged);
    connect(&page, &frmCheck2::fileOpenedOrSaved, m_recovery, &PageRecovery::pageMatches);
    // A fresh page belongs to no file, so it is reported as matching an empty file name.
    connect(&page, &frmCheck2::newPageStarted, m_recovery, [this] { m_recovery->pageMatches(QString()); });
    connect(&page, &frmCheck2::pageAboutToBeCleared, m_recovery, &PageRecovery::pageCleared);
    connect(&page, &frmCheck2::fieldEdited, m_recovery, &PageRecovery::pageTyped);
    page.setUnsavedWorkCheck([recovery = QPointer<PageRecovery>(m_recovery)] {
        return recovery && recovery->holdsUnsavedWork();
    });
}

bool RegisterPageRecovery::offerLeftCopy()
{
    const std::optional<RecoveryCopy> copy = m_recovery->leftCopy();
    if (!copy)
        return false;
    // Any answer but Discard restores the copy. Discard removes the copy so it is not offered
    // again.
    if (!askToRestore(*copy)) {
        m_recovery->discardLeftCopy();
        return false;
    }
    // The texts go onto the page before restoredFrom is told, and the caption then names the file
    // the copy came from.
    m_page.setPageTexts(copy->texts);
    m_recovery->restoredFrom(*copy);
    m_caption->showRestored(copy->sourceFile);
    return true;
}

void RegisterPageRecovery::keepNow()
{
    m_recovery->keepNow();
}

bool RegisterPageRecovery::askToRestore(const RecoveryCopy &copy)
{
    // A copy with no source file came from a page that was never saved.
    const QString from = copy.sourceFile.isEmpty()
        ? QString::fromLatin1(kRecoveryFromNewPage)
        : QString::fromLatin1(kRecoveryFromFile).arg(QDir::toNativeSeparators(copy.sourceFile));
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle),
        QString::fromLatin1(kRecoveryQuestion).arg(whenText(copy.changedAt), from), QMessageBox::NoButton,
        &m_page);
    QPushButton *restore = box.addButton(QString::fromLatin1(kRestoreButton), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QString::fromLatin1(kDiscardButton), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    // Closing the box without clicking a button leaves clickedButton different from discard, so
    // the copy is restored.
    box.exec();
    // Only an explicit Discard throws typed work away.
    return box.clickedButton() != discard;
}

} // namespace quillane
