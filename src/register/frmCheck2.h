#pragma once

#include "fieldfile/RegisterGrid.h"
#include "shell/FramePage.h"

#include <array>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace quillane {

class CommonDialog;
class RegisterClearUndo;
class RegisterPageBehaviour;
class RegisterPageCommands;

// The register page: 31 rows of seven fields under a starting balance, with
// the page's buttons, labels and menus. The page's rules live in the classes
// it owns; this class builds the window and gives access to its controls.
class frmCheck2 : public FramePage {
    Q_OBJECT
public:
    explicit frmCheck2(QWidget *parent = nullptr);
    ~frmCheck2() override;

    // Text1..Text225, single- or multi-line alike.
    QString fieldText(int number) const;
    void setFieldText(int number, const QString &text);
    // Replaces a field's text through its own undo history, as typing would.
    void enterFieldText(int number, const QString &text);
    QWidget *field(int number) const;
    QString fieldText(int row, RegisterGrid::Column column) const;
    void setFieldText(int row, RegisterGrid::Column column, const QString &text);
    // Text1..Text225 at once, recalculated once; signs and balances the page
    // holds then count as typed.
    void setPageTexts(const QStringList &texts);
    QStringList pageTexts() const;

    void activate() override;
    // File > Open, as the login runs it once the user is in.
    void runOpenCommand();
    // Opens a page file as File > Open does and puts the cursor in the
    // description of the row (1..31; none for 0).
    bool openPageAt(const QString &fileName, int row);
    // The file the page belongs to (last opened, or saved by Save or Save
    // As); empty for a page of no file yet.
    QString pageFile() const;
    // Whether the page holds typing that no file has, as the recovery copy
    // keeps track of it (no check installed: never).
    void setUnsavedWorkCheck(std::function<bool()> check) { m_unsavedWork = std::move(check); }
    bool holdsUnsavedWork() const { return m_unsavedWork && m_unsavedWork(); }
    // File > Print: hides what must not reach the paper and asks for a printer.
    void printPage();

    QPushButton *CommandExit;
    QPushButton *Comcheck;
    QPushButton *Command9;
    QPushButton *Command11;
    QPushButton *Command10;
    QPushButton *Command12;
    QPushButton *Command105;
    QPushButton *Command113; // off-screen; disabled while a print is requested
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QFrame *Picture1;
    QTimer *Timer2;
    CommonDialog *CommonDialog1;
    QMenu *mnuFile;
    QAction *mnuOpen;
    QAction *mnuSaveToFile; // Save (Ctrl+S): to the page's own file
    QAction *mnuSave; // Save As
    QAction *mnuExport; // pages out to other programs' formats
    QAction *mnuHistory; // every page of the folder in one window
    QAction *mnuReconcile; // the folder against a bank statement
    QAction *mnuPrint;
    QAction *mnuExit;
    QAction *mnuHelp;

signals:
    // Emitted for every change of a field's text, typed or set.
    void fieldTextChanged(int number);
    // A change the user made (typing, pasting, undo, a date aid), not one
    // the page's rules or commands made.
    void fieldEdited(int number);
    // Clear or "Save this page when Full" is about to empty the page; the
    // texts it holds until then.
    void pageAboutToBeCleared(const QStringList &texts);
    // The page now holds what this file holds (a successful Open or save).
    void fileOpenedOrSaved(const QString &fileName);
    // "Save this page when Full" saved the page held in `pageFile` (empty
    // for a page never saved) as `savedAs`; the fresh page follows.
    void pageFiledAway(const QString &pageFile, const QString &savedAs);
    // After "Save this page when Full": the fresh page, its balance carried.
    void newPageStarted();
    void exitRequested();
    void bookletRequested();
    void cardSafeRequested();
    void calculatorRequested();
    void calendarRequested();
    void exportRequested();
    void historyRequested();
    void reconcileRequested();

private:
    void createFields();
    void createControls();
    void createMenus();
    void setTabOrder();

    std::array<QWidget *, RegisterGrid::kFieldCount + 1> m_fields {};
    std::function<bool()> m_unsavedWork;
    QString m_caption; // the frame caption the page asked for last
    int m_settingTexts = 0; // inside setFieldText: changes are not the user's
    // The parts that refer to the page end with the page's own part, before
    // its controls are torn down (they filter and handle those controls).
    std::unique_ptr<RegisterPageBehaviour> m_behaviour;
    std::unique_ptr<RegisterClearUndo> m_clearUndo;
    std::unique_ptr<RegisterPageCommands> m_commands;
};

} // namespace quillane
