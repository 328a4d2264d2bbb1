#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace quillane {

// The open/save dialog a window owns (named CommonDialog1 on every window).
// FileName, DialogTitle and Filter keep their values between uses. Filter
// is a "|"-separated list of description and pattern pairs; the first pair
// is selected when the dialog opens.
//
// Where the callers leave it open, the dialog
// - reports a cancel (false), leaving FileName as it was;
// - starts in the folder used last in this run, else in Documents, else in
//   home (a preset with a full path starts in its own folder);
// - on save, asks before replacing an existing file, and gives a name typed
//   without an extension the first filter's extension;
// - on open, takes a name that does not exist to the one file in its folder
//   whose name matches it ignoring case ("Currentpage.cbk" finds
//   "CurrentPage.cbk"), since file names here are case-sensitive while the
//   names the user is told to use differ only in case.
class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QWidget *owner);

    QString FileName;
    QString DialogTitle;
    QString Filter;

    // Modal. True when the user chose a file (FileName then holds its full
    // path); false on cancel, with FileName left as it was.
    bool ShowOpen();
    bool ShowSave();
    // The file chosen by the last ShowSave could not be written: the next
    // dialog does not start in its folder on that account.
    static void saveFailed();

    // "Desc (*.a)|*.a|All files(*.*)|*.*" -> Qt name filters, in order
    // ("*.*" means every file, so it becomes "*").
    static QStringList nameFilters(const QString &filter);
    // Extension of the first pattern ("cal" for "*.cal"), empty for "*.*".
    static QString firstExtension(const QString &filter);

    // Where the next dialog starts: the folder used last in this run, else
    // the user's Documents folder, else home.
    static QString startFolder();

    // The path itself if it exists, else the one file in its folder whose
    // name matches ignoring case, else the path unchanged.
    static QString existingIgnoringCase(const QString &path);

    // Test seam: the next dialogs are answered from this queue without a
    // window, and what is answered passes through the same rules as a
    // user's choice (extension added on save, case matched on open).
    struct Request {
        bool save = false;
        QString title;
        QString filter;
        QString fileName; // FileName when the dialog was shown
        QString folder; // the folder the dialog started in
    };
    // The user types or picks this path (relative: inside the start folder).
    static void answerNextWith(const QString &path);
    // The user accepts the preset name as the dialog shows it.
    static void acceptNext();
    static void cancelNext();
    static bool hasScriptedAnswers();
    static Request lastRequest();

private:
    bool show(bool save);

    QWidget *m_owner;
};

} // namespace quillane
