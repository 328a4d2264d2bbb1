#pragma once

#include <QObject>
#include <QString>

namespace quillane {

class frmCheck2;
class RegisterClearUndo;
class RegisterPageBehaviour;

// The register page's file commands and help: Open, Save As, "Save this
// page when Full", Clear, the "Huh?" box and the help label. A cancelled
// dialog ends a command with nothing read, written or cleared; a failed save
// says so, naming the file, and the page is not cleared.
class RegisterPageCommands : public QObject {
    Q_OBJECT
public:
    RegisterPageCommands(frmCheck2 &page, RegisterPageBehaviour &behaviour, RegisterClearUndo &clearUndo);

    void open();
    // Reads a page file into the page; a file that is not a page leaves the
    // page as it was and says why. True when the page now holds the file.
    bool openFile(const QString &fileName);
    void saveAs();
    void saveWhenFull();
    void clear();
    void showHelp();
    void showHelpLabel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the save dialog; on a name, writes the page there. False when
    // cancelled or not saved (the failure already shown).
    bool saveWithDialog(const char *preset);
    // Empties the page (undoably) and starts the carry of its last balance.
    void startNewPage(bool afterSavedPage);

    frmCheck2 &m_page;
    RegisterPageBehaviour &m_behaviour;
    RegisterClearUndo &m_clearUndo;
    bool m_deliveringRelease = false;
};

} // namespace quillane
