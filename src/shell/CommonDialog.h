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
class CommonDialog : public QObject
{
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

    // "Desc (*.a)|*.a|Other|*.b;*.c" -> Qt name filters, in order.
    static QStringList nameFilters(const QString &filter);
    // Extension of the first pattern ("cal" for "*.cal"), empty for "*.*".
    static QString firstExtension(const QString &filter);

    // Where the next dialog starts: the folder used last in this run, else
    // the user's Documents folder, else home.
    static QString startFolder();

    // Test seam: the next dialogs are answered from this queue without a
    // window. An empty path answers "cancel".
    struct Request {
        bool save = false;
        QString title;
        QString filter;
        QString fileName;
    };
    static void answerNextWith(const QString &path);
    static void cancelNext();
    static bool hasScriptedAnswers();
    static Request lastRequest();

private:
    bool show(bool save);

    QWidget *m_owner;
};

} // namespace quillane
