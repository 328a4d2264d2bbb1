#pragma once

#include <QObject>
#include <QString>

namespace quillane {

class frmCheck2;
class RegisterClearUndo;
class RegisterPageBehaviour;

// The register page's file commands and help: Open, Save, Save As, "Save
// this page when Full", Clear, the "Huh?" box and the help label. A cancelled
// dialog ends a command with nothing read, written or cleared; a failed save
// says so, naming the file, and the page is not cleared. The page belongs to
// the file it was last opened from or saved to with Save or Save As: Save
// writes there, and Save As offers that name. The full page that "Save this
// page when Full" puts away is another file; the fresh page stays with the
// page's own.
class RegisterPageCommands : public QObject {
    Q_OBJECT
public:
    RegisterPageCommands(frmCheck2 &page, RegisterPageBehaviour &behaviour, RegisterClearUndo &clearUndo);

    void open();
    // Reads a page file into the page; a file that is not a page leaves the
    // page as it was and says why. True when the page now holds the file.
    bool openFile(const QString &fileName);
    // Writes the page to its own file; with none yet, as Save As.
    bool save();
    void saveAs();
    // The file the page belongs to; empty for none.
    const QString &pageFile() const { return m_pageFile; }
    void saveWhenFull();
    void clear();
    void showHelp();
    void showHelpLabel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the save dialog; on a name, writes the page there. False when
    // cancelled or not saved (the failure already shown).
    bool saveWithDialog(const QString &preset);
    // Writes the page to fileName; false (the failure shown) when it could not.
    bool writePage(const QString &fileName);
    void belongTo(const QString &fileName);
    // Where the carried balance would leave out rows with amounts, asks
    // whether to carry it anyway; true to go on.
    bool carryConfirmed();
    void keepClearedMarks(const QString &savedAs);
    // Empties the page (undoably) and starts the carry of its last balance.
    void startNewPage(bool afterSavedPage);

    frmCheck2 &m_page;
    RegisterPageBehaviour &m_behaviour;
    RegisterClearUndo &m_clearUndo;
    QString m_pageFile;
    bool m_deliveringRelease = false;
    bool m_clearCancelled = false;
};

} // namespace quillane
