#pragma once

#include "register/PageRecoveryFile.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <optional>

class QTimer;

namespace quillane {

class RegisterTexts;

// Keeps the recovery copy in step with the register page while the page
// differs from what was last opened or saved. A change arms a one-shot pause;
// when the user has paused, the copy is written (or, if the page is back to
// its saved state, the copy this run wrote is removed). No timer runs while
// nothing changes. A failed write is only remembered, for the next chance;
// the user never hears of it.
//
// A copy is removed only when what it holds is safe elsewhere: after a save
// or open, or when the user discards it. A copy an earlier run left is never
// touched while the user has not yet answered for it.
class PageRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPause { 2000 };

    PageRecovery(const RegisterTexts &texts, PageRecoveryFile file, QObject *parent = nullptr,
        std::chrono::milliseconds pause = kPause);

    // Any field's text changed.
    void pageChanged();
    // The page now matches this file (empty: a fresh page begun after the
    // full one was saved): nothing to recover.
    void pageMatches(const QString &fileName);
    // The application ends: what is not on disk yet goes there now.
    void keepNow();
    // The page was emptied (Clear, a new page); `before` is what it held. The
    // copy keeps that page until the page is saved, or until the user has
    // typed on the emptied page and paused.
    void pageCleared(const QStringList &before);
    // The user typed on the page (not a change the page made itself).
    void pageTyped();
    // The page differs from the file it was last opened from or saved to
    // (or from the fresh page it began as).
    bool holdsUnsavedWork() const;

    // The copy an earlier run left, if it is usable; a damaged one is removed.
    // A usable one is held, untouched, until restoredFrom() or
    // discardLeftCopy() says what became of it.
    std::optional<RecoveryCopy> leftCopy();
    // The page was filled from the copy: it is unsaved work, kept until a save.
    void restoredFrom(const RecoveryCopy &copy);
    void discardLeftCopy();

    const PageRecoveryFile &file() const { return m_file; }

private:
    void settle();
    QStringList pageTexts() const;

    const RegisterTexts &m_texts;
    PageRecoveryFile m_file;
    QTimer *m_pause;
    // What the page held when last opened or saved; none after a restore,
    // whose page differs from every saved one.
    std::optional<QStringList> m_saved;
    QString m_source;
    QDateTime m_lastChange;
    bool m_unsettled = false; // a change not yet on disk
    bool m_wroteCopy = false; // the copy on disk is this run's, since the last save
    bool m_leftCopyPending = false; // an earlier run's copy awaits the user's answer
    // What the page held before it was emptied, kept as the copy until the
    // user types on the emptied page or saves.
    std::optional<QStringList> m_beforeClear;
};

} // namespace quillane
