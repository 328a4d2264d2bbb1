#pragma once

#include "cardsafe/CardPageLayout.h"
#include "shell/FramePage.h"

#include <array>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace quillane {

class CardPageBehaviour;
class CardPageCommands;
class CommonDialog;
class PrintClient;

// The card table page: 31 rows of card name, account number, company, phone
// number and expiration date under five editable titles, saved to card files
// that the file encryption window encrypts in place. The page's rules live in
// the classes it owns; this class builds the window and gives access to it.
//
// The page is discarded when it closes, so every showing starts afresh: its
// owner connects closeRequested() to taking the page out of the frame and
// showing the register page, and exitRequested() to ending the application.
// Either way, a table with changes no saved file holds is offered for saving
// first, and the user may stay.
// Printing goes through printClient(), which the owner adds to the printer
// dialog that serves this page.
class frmCheck4 : public FramePage {
    Q_OBJECT
public:
    explicit frmCheck4(QWidget *parent = nullptr);
    ~frmCheck4() override;

    // Text1..Text160: the table (single-line) and the titles (multi-line).
    QString fieldText(int number) const;
    void setFieldText(int number, const QString &text);
    QWidget *field(int number) const;

    // The first activation also runs the page's load.
    void activate() override;
    // What Exit does: asks about unsaved changes, then the closing caption
    // and closeRequested(). False when the user chose to stay.
    bool closePage();
    bool confirmClose() override;
    bool hasUnsavedChanges() const;

    PrintClient *printClient() const { return m_printClient; }

    QFrame *Picture1;
    QPushButton *Command1; // "Exit"
    QPushButton *ComDecrypt; // "Encrypt  File"
    QPushButton *ComDe; // "Decrypt  File"
    QPushButton *ComClear;
    QPushButton *Command113; // off-screen; disabled while a print is requested
    QLabel *Labelencrypt;
    CommonDialog *CommonDialog1;
    QMenu *mnuFile;
    QAction *mnuOpen;
    QAction *mnuSave;
    QAction *mnuPrint;
    QAction *mnuExit;
    QAction *mnuHelp;

signals:
    // The page wants to be taken out of the frame and discarded, and the
    // register page shown again.
    void closeRequested();
    // File > Exit: the application ends.
    void exitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createFields();
    void createControls();
    void createMenus();
    void exitApplication();

    std::array<QWidget *, cardlayout::kCellCount + 1> m_fields {};
    // The parts that refer to the page end with the page's own part, before
    // its controls are torn down (they filter and handle those controls).
    std::unique_ptr<CardPageBehaviour> m_behaviour;
    std::unique_ptr<CardPageCommands> m_commands;
    PrintClient *m_printClient = nullptr;
    bool m_loaded = false;
    bool m_closing = false;
};

} // namespace quillane
