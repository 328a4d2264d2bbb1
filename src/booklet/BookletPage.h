#pragma once

#include "booklet/BookletLayout.h"
#include "shell/FramePage.h"

#include <QList>
#include <QPointer>
#include <QSize>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTextEdit;
class QTimer;

namespace quillane {

class CalibrationOffset;
class CommonDialog;
class LineControl;
class PictureBox;
class ShapeControl;

// A booklet page window: the register page image at the place where it will
// be printed, framed by cut lines, cut marks, the fold line and staple marks,
// with the calibration slider, on-screen instructions and an example panel.
// The shaded and the unshaded window are this class with different data.
class BookletPage : public FramePage {
    Q_OBJECT
public:
    BookletPage(BookletVariant variant, QWidget *parent = nullptr);
    ~BookletPage() override;

    // Caption, title text, and in the shaded window the screen check.
    void activate() override;

    // The layout pass runs 100 ms after it is armed; arming it again while it
    // is pending changes nothing. The restore pass (armed by Open) puts back
    // an offset text read from a calibration file.
    void armLayoutPass();
    void armRestorePass();

    // The printer's offset this window shows and prints by, shared with the
    // other booklet window: the window takes it on now and follows it, and
    // its slider and Open set it. Without one, the window keeps its own.
    void shareCalibration(CalibrationOffset *offset);

    // Where the screen size comes from (the window's screen by default).
    void setScreenSizeSource(std::function<QSize()> source);

    // The menu commands.
    void openCalibration();
    void saveCalibration();
    void testPrint();
    void print();
    void showHelp();

    // Controls, by the names the rest of the program uses.
    PictureBox *Picture1 = nullptr;
    LineControl *Line1 = nullptr; // top cut line
    LineControl *Line2 = nullptr; // bottom cut line
    LineControl *Line3 = nullptr; // left cut line
    LineControl *Line4 = nullptr; // right cut line
    LineControl *Line5 = nullptr; // fold line
    QLabel *Label24 = nullptr;
    std::array<PictureBox *, 6> stapleMarks {}; // Picture6..Picture11
    std::array<PictureBox *, 4> cutMarks {}; // Label25..Label28
    std::array<PictureBox *, 4> uprightCutMarks {}; // Picture2..Picture5
    QLineEdit *Text3 = nullptr;
    QSlider *Slider1 = nullptr;
    ShapeControl *Shape5 = nullptr;
    QLabel *Label240 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QTextEdit *Text2 = nullptr;
    QTextEdit *Text100 = nullptr;
    QTextEdit *Text4 = nullptr;
    std::array<QTextEdit *, 6> directions {}; // Text300..Text305
    QLabel *Label2 = nullptr; // shaded window only
    QLabel *Restxt = nullptr; // shaded window only
    QPushButton *Command1 = nullptr; // enabled: no print requested
    QTimer *Timer1 = nullptr; // layout pass
    QTimer *Timer3 = nullptr; // restore pass
    CommonDialog *CommonDialog1 = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuBack = nullptr;
    QAction *mnuopen = nullptr;
    QAction *mnusave = nullptr;
    QAction *mnutestPrint = nullptr;
    QAction *mnuPrint = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnucover = nullptr;
    QAction *mnuShading = nullptr; // "No Shading" (mnunoshade) or "Shaded" (mnushade)
    QAction *mnuHelp = nullptr;

    QList<QLabel *> scaleLabels; // "10" .. "-10", top to bottom
    QList<QLabel *> inchLabels; // Label29..Label35
    QList<QLabel *> exampleCaptions; // Label200..Label207
    QList<LineControl *> guideLines; // Line6..Line21
    QList<PictureBox *> examplePictures; // Picture12..Picture17
    QList<ShapeControl *> exampleFrames; // Shape1..Shape4

signals:
    // Navigation the frame carries out: back to the register page, to the
    // other variant, to the cover page, and ending the application.
    void goBackRequested();
    void switchShadingRequested();
    void coverRequested();
    void exitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPageElements();
    void createSliderPanel();
    void createTexts();
    void createExamplePanel();
    void createOtherControls();
    void createMenus();
    void requestFrameCaption(const QString &caption);
    QList<QWidget *> onScreenOnly() const;

    void runLayoutPass();
    void runRestorePass();
    void publishOffset(int position, bool restored);
    void followOffset();
    void applyPlacement(const PagePlacement &placement, bool moveTopMarker);
    void checkScreenResolution();

    BookletVariant m_variant;
    std::function<QSize()> m_screenSize;
    QString m_frameCaption; // what this window last put in the frame's caption
    QPointer<CalibrationOffset> m_offset;
    bool m_publishing = false;
};

} // namespace quillane
