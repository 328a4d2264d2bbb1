#include "register/PageRecovery.h"

#include "fieldfile/RegisterGrid.h"
#include "register/RegisterTexts.h"

#include <QTimer>

namespace quillane {

PageRecovery::PageRecovery(
    const RegisterTexts &texts, PageRecoveryFile file, QObject *parent, std::chrono::milliseconds pause)
    : QObject(parent)
    , m_texts(texts)
    , m_file(std::move(file))
    , m_pause(new QTimer(this))
    , m_saved(pageTexts())
{
    setObjectName(QStringLiteral("PageRecovery"));
    m_pause->setObjectName(QStringLiteral("recoveryPause"));
    m_pause->setSingleShot(true);
    m_pause->setInterval(pause);
    connect(m_pause, &QTimer::timeout, this, &PageRecovery::settle);
}

void PageRecovery::pageChanged()
{
    m_lastChange = QDateTime::currentDateTime();
    m_unsettled = true;
    m_pause->start();
}

void PageRecovery::pageCleared(const QStringList &before)
{
    // At once: emptying may be the last thing before a crash.
    m_beforeClear = before;
    m_lastChange = QDateTime::currentDateTime();
    settle();
}

void PageRecovery::pageTyped()
{
    m_beforeClear.reset();
}

void PageRecovery::pageMatches(const QString &fileName)
{
    m_pause->stop();
    m_beforeClear.reset();
    m_saved = pageTexts();
    m_source = fileName;
    m_unsettled = false;
    m_wroteCopy = false;
    m_file.remove();
}

bool PageRecovery::holdsUnsavedWork() const
{
    return !m_saved || pageTexts() != *m_saved;
}

void PageRecovery::keepNow()
{
    if (m_unsettled)
        settle();
}

void PageRecovery::settle()
{
    m_pause->stop();
    // The earlier run's typing is on disk and nowhere else until the user
    // answers for it; this run's changes wait.
    if (m_leftCopyPending)
        return;
    // What the clear and the carry changed is not the user's work.
    const QStringList texts = m_beforeClear ? *m_beforeClear : pageTexts();
    if (m_saved && texts == *m_saved) {
        // Back to what is in the file: a copy of this run's own detour goes.
        if (m_wroteCopy)
            m_file.remove();
        m_wroteCopy = false;
        m_unsettled = false;
        return;
    }
    // Nobody is told of a failure: the user's work goes on, and the next
    // change or the end of the run tries again.
    const bool written = m_file.write({ texts, m_source, m_lastChange }).ok();
    m_wroteCopy = m_wroteCopy || written;
    m_unsettled = !written;
}

std::optional<RecoveryCopy> PageRecovery::leftCopy()
{
    std::optional<RecoveryCopy> copy = m_file.read();
    if (!copy)
        m_file.remove();
    m_leftCopyPending = copy.has_value();
    return copy;
}

void PageRecovery::restoredFrom(const RecoveryCopy &copy)
{
    m_pause->stop();
    m_leftCopyPending = false;
    m_saved.reset();
    m_source = copy.sourceFile;
    m_lastChange = copy.changedAt;
    // The copy on disk holds the page as restored; it is this run's unsaved
    // work from now on.
    m_wroteCopy = true;
    m_unsettled = false;
}

void PageRecovery::discardLeftCopy()
{
    m_leftCopyPending = false;
    m_file.remove();
    // Anything typed meanwhile is this run's own and still wants a copy.
    if (m_unsettled)
        m_pause->start();
}

QStringList PageRecovery::pageTexts() const
{
    QStringList texts;
    texts.reserve(RegisterGrid::kFieldCount);
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        texts.append(m_texts.text(field));
    return texts;
}

} // namespace quillane
