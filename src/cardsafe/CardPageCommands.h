#pragma once

#include <QList>
#include <QObject>
#include <QPair>

namespace quillane {

class frmCheck4;
class frmmainFileEncript;

// The card page's commands: Open and Save As of card files (naming the file
// in the file encryption window), Clear, Print, the help box, and the two
// buttons that show the file encryption window.
class CardPageCommands : public QObject {
    Q_OBJECT
public:
    explicit CardPageCommands(frmCheck4 &page);

    void open();
    void saveAs();
    void clear();
    void print();
    void showHelp();
    void showForEncrypting();
    void showForDecrypting();

private:
    // The file encryption window, created unseen if needed, and told to
    // disable this page's buttons after its runs.
    frmmainFileEncript *encryptionWindow();
    void followEncryptionWindow(frmmainFileEncript *window);
    void fileEncrypted();
    void fileDecrypted();
    void encryptionRunning(bool running);

    frmCheck4 &m_page;
    // What a run disabled, to be given back when it ends.
    QList<QPair<QObject *, bool>> m_heldDuringRun;
};

} // namespace quillane
