#pragma once

#include "shell/FramePage.h"

#include <array>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;

namespace quillane {

class LineControl;
class PictureBox;

// The cover page printer: the cover's outline, fold line, staple marks and a
// "Top" marker at the places the booklet page has at offset 0, so the cover
// folds and staples with the pages. Nothing on it moves.
class frmCheckCover : public FramePage {
    Q_OBJECT
public:
    explicit frmCheckCover(QWidget *parent = nullptr);

    // Caption and title text.
    void activate() override;

    void print();
    void showHelp();

    PictureBox *Picture1 = nullptr;
    LineControl *Line5 = nullptr;
    QWidget *Label2 = nullptr;
    std::array<PictureBox *, 6> stapleMarks {}; // Picture6..Picture11
    QLineEdit *Text3 = nullptr;
    QTextEdit *Text2 = nullptr;
    QTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // enabled: no print requested

    QMenu *mnuFile = nullptr;
    QAction *mnuBack5 = nullptr;
    QAction *mnuPrint = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuHelp = nullptr;

signals:
    // Back to a freshly created shaded booklet window; the frame recreates it.
    void goBackRequested();
    void exitRequested();

private:
    void createControls();
    void createMenus();
};

} // namespace quillane
