#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quillane {

class FieldFileLoadResult;
class frmCheck4;
class frmmainFileEncript;

// The card page's commands: Open and Save As of card files (naming the file
// in the file encryption window), Clear, Print, the help box, and the two
// buttons that show the file encryption window. It also knows whether the
// table holds changes that no saved file holds, and asks before they are left.
class CardPageCommands : public QObject {
    Q_OBJECT
public:
    explicit CardPageCommands(frmCheck4 &page);

    void open();
    // True when the table was written.
    bool saveAs();
    void clear();
    void print();
    void showHelp();
    void showForEncrypting();
    void showForDecrypting();

    bool hasUnsavedChanges() const;
    // Before the page closes: asks to save unsaved changes. True when the
    // page may close (nothing unsaved, saved, or discarded).
    bool confirmLeaving();

private:
    bool saveOffering(const QString &fileName);
    QStringList tableTexts() const;
    void showOpenFailed(const QString &fileName, const FieldFileLoadResult &loaded);

    // The file encryption window, created unseen if needed, and told to
    // disable this page's buttons after its runs.
    frmmainFileEncript *encryptionWindow();
    void followEncryptionWindow(frmmainFileEncript *window);
    void fileEncrypted();
    void fileDecrypted();
    void encryptionRunning(bool running);

    frmCheck4 &m_page;
    // Every cell as the last file opened or saved holds it (or as the page
    // started), and that file's name.
    QStringList m_savedTexts;
    QString m_lastFileName;
    // What a run disabled, to be given back when it ends.
    QList<QPair<QObject *, bool>> m_heldDuringRun;
};

} // namespace quillane
