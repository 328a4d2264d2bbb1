#pragma once

#include "export/ClearedMarking.h"
#include "export/ExportRun.h"
#include "export/ExportWriter.h"
#include "pages/PageSequence.h"

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;

namespace quillane {

// File > Export… of the register page: which pages (this one, every page in
// its folder, or a chosen folder), the format, the file and the date order.
// Reading and writing run on a worker while a progress bar moves, so many
// pages never freeze the window; problems are shown before anything is
// written, with "Export anyway" and "Cancel".
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // pageTexts: Text1..Text225 as the page shows them; pageFile: the file
    // the page was last opened from or saved to (empty if none).
    ExportDialog(const QStringList &pageTexts, const QString &pageFile, QWidget *parent = nullptr);
    ~ExportDialog() override;

    QRadioButton *exportThisPage;
    QRadioButton *exportPageFolder;
    QRadioButton *exportChosenFolder;
    QLineEdit *exportFolderName;
    QPushButton *exportChooseFolder;
    QComboBox *exportFormat;
    QLineEdit *exportFileName;
    QComboBox *exportDateOrder;
    QProgressBar *exportProgress;
    QLabel *exportStatus;
    QPushButton *exportButton;
    QPushButton *cancelButton;

    // Where the rows the bank has confirmed come from; without it the
    // export marks no row cleared.
    void setClearedMarkingSource(ClearedMarkingSource source) { m_clearedSource = std::move(source); }

    // The file written by the last export, empty until one succeeds.
    QString writtenFile() const { return m_writtenFile; }

protected:
    void reject() override;

private:
    void buildLayout();
    void formatChanged();
    void chooseFolder();
    void startExport();
    // Whether fileName may be written: never one of the pages or a file
    // this program saves; an existing file only once the user says so.
    bool outputAccepted(const QString &fileName, const QVector<PageSource> &sources);
    void scanFinished();
    void writeFinished(const QString &error);
    bool confirmProblems(const QVector<PageProblem> &problems);
    QVector<PageSource> chosenSources(QString *error) const;
    // The page files an export of these sources reads, the page on screen's first.
    QStringList filesRead(const QVector<PageSource> &sources) const;
    // Shows a worker's progress in the dialog; false once the user cancels.
    ExportRun::Progress progressFromWorker();
    void runOnWorker(std::function<void()> work, std::function<void()> done);
    void setBusy(bool busy);
    void showProgress(int done, int total);

    QStringList m_pageTexts;
    QString m_pageFile;
    QString m_writtenFile;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<PageSequence> m_history;
    ClearedMarkingSource m_clearedSource;
    std::shared_ptr<ClearedMarking> m_cleared;
    QPointer<QThread> m_worker;
};

} // namespace quillane
