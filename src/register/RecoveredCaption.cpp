/*
 * Keeps the frame caption on a restored page. showRestored starts following and shows the
 * recovered caption with the source file, or the new-page name when there is none. While
 * following, each open or save shows that file's name, and each new page or clear shows the page's
 * file or the fresh-page caption.
 */
#include "register/RecoveredCaption.h"

#include "register/RegisterPageMessages.h"
#include "register/frmCheck2.h"

#include <QPushButton>

namespace quillane {

using namespace registermessages;

RecoveredCaption::RecoveredCaption(frmCheck2 &page)
    : QObject(&page)
    , m_page(page)
{
    setObjectName(QStringLiteral("RecoveredCaption"));
    connect(&page, &frmCheck2::fileOpenedOrSaved, this, &RecoveredCaption::showFile);
    connect(&page, &frmCheck2::newPageStarted, this, &RecoveredCaption::showFreshPage);
    // Escape presses the clear button too.
    connect(page.Command11, &QPushButton::clicked, this, &RecoveredCaption::showFreshPage);
}

void RecoveredCaption::showRestored(const QString &sourceFile)
{
    // Until this is set, opening, saving and clearing leave the caption alone here.
    m_following = true;
    emit m_page.frameCaptionRequested(QString::fromLatin1(kRecoveredCaption)
                                          .arg(sourceFile.isEmpty() ? QString::fromLatin1(kNewPageName)
                                                                    : sourceFile));
}

void RecoveredCaption::showFile(const QString &fileName)
{
    if (m_following)
        emit m_page.frameCaptionRequested(fileName);
}

void RecoveredCaption::showFreshPage()
{
    // The fresh page goes on in the page's own file, if it has one.
    if (m_following)
        emit m_page.frameCaptionRequested(
            m_page.pageFile().isEmpty() ? QString::fromLatin1(kFreshPageCaption) : m_page.pageFile());
}

} // namespace quillane
