/*
 * Builds the cover printer window: a title and instruction text, the cover outline, a dash-dot
 * fold line with its label, six black staple marks and a grey "Top" marker, all placed from the
 * twips constants below. The constructor creates the controls before it applies the spoken names
 * and sets the texts through Text1 and Text2. Go Back and Exit only emit signals for the frame to
 * act on, and print hands the two text areas to a print client tied to Command1. Each time
 * activate runs, it asks the frame for its caption and resets the title text.
 */
#include "booklet/frmCheckCover.h"

#include "booklet/BookletGeometry.h"
#include "booklet/BookletSpokenNames.h"
#include "booklet/BookletTexts.h"
#include "booklet/LineControl.h"
#include "booklet/PictureBox.h"
#include "booklet/TextArea.h"
#include "booklet/TwipsPlacement.h"
#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "common/WidgetColours.h"
#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

namespace quillane {
namespace {

constexpr char kCaption[] = "Foldwright Cover Printer";
constexpr char kFrameCaption[] = "Orvalle Foldwright Cover Printer";
// The title is set twice: this text at creation, then kTitleOnActivation on every activation,
// which adds a trailing ". ".
constexpr char kTitleOnCreation[] = " Foldwright Cover Printer";
constexpr char kTitleOnActivation[] = " Foldwright Cover Printer. ";
constexpr char kInstructions[]
    = " All Printers feed paper differently, so you need to go to the Calibration Page, on the menu bar, to "
      "setup an adjustment of the Foldwright to the center of the Page.";

constexpr TwipsBox kWindow { -45, 300, 15270, 14580 };
constexpr TwipsBox kOutline { 1950, 3755, 7800, 8255 };
constexpr TwipsLine kFoldLine { 1455, 7850, 9750, 7850 };
constexpr TwipsBox kFoldLabel { 360, 7750, 1020, 225 };
constexpr TwipsBox kTopMarker { 5025, 3870, 1335, 315 };
constexpr TwipsBox kTitle { 1830, 180, 8415, 690 };
constexpr TwipsBox kInstructionsBox { 1680, 945, 9150, 1995 };
// Its left edge, 25355 twips, lies beyond the 15270-twip window width, so the button is never seen
// and serves only through its enabled state.
constexpr TwipsBox kFlag { 25355, 3360, 420, 345 };
// The staple marks sit at the fold line's y of 7850 twips, each 300 by 60 twips.
constexpr int kStapleTop = 7850;
// Picture6..Picture11: three pairs, as on the shaded booklet page
constexpr int kStapleLefts[] = { 5490, 2820, 8155, 6105, 3405, 8715 };

} // namespace

frmCheckCover::frmCheckCover(QWidget *parent)
    : FramePage(parent)
{
    setObjectName(QStringLiteral("frmCheckCover"));
    setWindowTitle(QLatin1String(kCaption));
    placeInTwips(this, kWindow);
    fillBackground(this, Qt::white);

    createControls();
    applySpokenNames(this, bookletnames::kCover);
    createMenus();

    Text1->setPlainText(QLatin1String(kInstructions));
    Text1->show();
    Text2->setPlainText(QLatin1String(kTitleOnCreation));
}

void frmCheckCover::createControls()
{
    Text2 = makeTextArea(this, QStringLiteral("Text2"), kTitle, classicFont("MS Sans Serif", 18), true);
    Text1 = makeTextArea(
        this, QStringLiteral("Text1"), kInstructionsBox, classicFont("MS Sans Serif", 12), false);

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBordered(true);
    placeInTwips(Picture1, kOutline);

    Text3 = new QLineEdit(QStringLiteral("Top"), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setFont(classicFont("MS Sans Serif", 8.25));
    Text3->setFrame(false);
    Text3->setAlignment(Qt::AlignCenter);
    QPalette silver = Text3->palette();
    silver.setColor(QPalette::Text, QColor(0xC0, 0xC0, 0xC0));
    silver.setColor(QPalette::Base, Qt::white);
    Text3->setPalette(silver);
    placeInTwips(Text3, kTopMarker);

    for (std::size_t i = 0; i < stapleMarks.size(); ++i) {
        stapleMarks[i] = new PictureBox(this);
        // Index i maps to Picture6..Picture11 in kStapleLefts order: i = 0 gives "Picture6", i = 5
        // gives "Picture11".
        stapleMarks[i]->setObjectName(QStringLiteral("Picture%1").arg(6 + i));
        stapleMarks[i]->setBackground(Qt::black);
        placeInTwips(stapleMarks[i], { kStapleLefts[i], kStapleTop, 300, 60 });
    }

    auto *foldLabel = new QLabel(QLatin1String(booklettexts::kFoldStaple), this);
    foldLabel->setObjectName(QStringLiteral("Label2"));
    foldLabel->setFont(classicFont("MS Sans Serif", 8.25));
    foldLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    placeInTwips(foldLabel, kFoldLabel);
    // Only the QWidget view of the label is kept in the public member; the QLabel pointer serves
    // just for the setup above.
    Label2 = foldLabel;

    Line5 = new LineControl(this);
    Line5->setObjectName(QStringLiteral("Line5"));
    // The line starts at 1455 twips, left of the outline's 1950, and ends at 9750, the outline's
    // right edge, so it reaches out toward the fold label on the left.
    Line5->setLine(kFoldLine);
    Line5->setDashDot(true);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeInTwips(Command1, kFlag);
}

void frmCheckCover::createMenus()
{
    mnuFile = addMenuBarMenu(QStringLiteral("&File"), QStringLiteral("mnuFile"));
    mnuBack5 = addMenuItem(mnuFile, QStringLiteral("Go Back"), QStringLiteral("mnuBack5"));
    mnuPrint = addPrintItem(mnuFile);
    mnuExit = addExitItem(mnuFile);
    // Help is a bare menu bar action, not a menu, so one click shows the help box.
    mnuHelp = addMenuBarItem(QStringLiteral("&Help"), QStringLiteral("mnuHelp"));

    // This window neither closes nor ends the run itself; the frame decides on these signals.
    connect(mnuBack5, &QAction::triggered, this, &frmCheckCover::goBackRequested);
    connect(mnuPrint, &QAction::triggered, this, &frmCheckCover::print);
    // a menu item that does nothing would be a fault: Exit ends the run, as
    // it does in the booklet windows
    connect(mnuExit, &QAction::triggered, this, &frmCheckCover::exitRequested);
    connect(mnuHelp, &QAction::triggered, this, &frmCheckCover::showHelp);
}

void frmCheckCover::activate()
{
    // Runs on every activation, so an edited title goes back to the activation text.
    emit frameCaptionRequested(QLatin1String(kFrameCaption));
    Text2->setPlainText(QLatin1String(kTitleOnActivation));
}

void frmCheckCover::print()
{
    // the title and instructions come back when the printer dialog closes
    PrintClient::attach(this, Command1)->requestPrint({ Text1, Text2 });
}

void frmCheckCover::showHelp()
{
    showMessage(this, QLatin1String(booklettexts::kHelp));
}

} // namespace quillane
