// The booklet window's menus: calibration files, test print, print, help and
// the navigation the frame carries out.

#include "booklet/BookletPage.h"
#include "booklet/BookletTexts.h"
#include "booklet/LineControl.h"
#include "booklet/PictureBox.h"
#include "booklet/ShapeControl.h"
#include "common/MessageBoxes.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/SavedFileKind.h"
#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"
#include "shell/CommonDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

namespace quillane {
namespace {
// Open reads and Save As writes under this one key, so a file written by Save As gives back its
// offset text on Open.
const QString kOffsetKey = NamedFieldSet::nameKey(kCalibrationFieldNumber);
} // namespace

void BookletPage::createMenus()
{
    // Created first, because openCalibration and saveCalibration both configure and show this
    // dialog.
    CommonDialog1 = new CommonDialog(this);

    mnuFile = addMenuBarMenu(QStringLiteral("&File"), QStringLiteral("mnuFile"));
    mnuBack = addMenuItem(mnuFile, QStringLiteral("Go Back"), QStringLiteral("mnuBack"));
    mnuopen = addMenuItem(mnuFile, QStringLiteral("Open"), QStringLiteral("mnuopen"));
    mnusave = addMenuItem(mnuFile, QStringLiteral("Save As"), QStringLiteral("mnusave"));
    mnutestPrint = addMenuItem(mnuFile, QStringLiteral("Test Print"), QStringLiteral("mnutestPrint"));
    mnuPrint = addPrintItem(mnuFile);
    mnuExit = addExitItem(mnuFile);
    mnucover = addMenuBarItem(QStringLiteral("Checkbook Cover Printer"), QStringLiteral("mnucover"));
    // The shading item names the other variant, and its object name differs per variant. Go Back,
    // Exit, the cover item and this item only emit signals, and the frame carries them out.
    if (m_variant == BookletVariant::Shaded)
        mnuShading = addMenuBarItem(QStringLiteral("No Shading"), QStringLiteral("mnunoshade"));
    else
        mnuShading = addMenuBarItem(QStringLiteral("Shaded"), QStringLiteral("mnushade"));
    mnuHelp = addMenuBarItem(QStringLiteral("&Help"), QStringLiteral("mnuHelp"));

    connect(mnuBack, &QAction::triggered, this, &BookletPage::goBackRequested);
    connect(mnuopen, &QAction::triggered, this, &BookletPage::openCalibration);
    connect(mnusave, &QAction::triggered, this, &BookletPage::saveCalibration);
    connect(mnutestPrint, &QAction::triggered, this, &BookletPage::testPrint);
    connect(mnuPrint, &QAction::triggered, this, &BookletPage::print);
    connect(mnuExit, &QAction::triggered, this, &BookletPage::exitRequested);
    connect(mnucover, &QAction::triggered, this, &BookletPage::coverRequested);
    connect(mnuShading, &QAction::triggered, this, &BookletPage::switchShadingRequested);
    connect(mnuHelp, &QAction::triggered, this, &BookletPage::showHelp);
}

void BookletPage::openCalibration()
{
    CommonDialog1->FileName.clear();
    CommonDialog1->DialogTitle = QLatin1String(booklettexts::kOpenTitle);
    CommonDialog1->Filter = QLatin1String(booklettexts::kOpenFilter);
    if (!CommonDialog1->ShowOpen())
        return; // cancelled: nothing read, the caption stays

    // The restore pass is armed before the file is read, but its timer cannot fire until this
    // function returns. The pass therefore sees any offset text written into Text1 below. The
    // caption changes even if reading fails.
    requestFrameCaption(CommonDialog1->FileName);
    armRestorePass();
    // A file that cannot be read, or has no offset, leaves Text1 as it is;
    // the restore pass then finds nothing new to put back.
    const FieldFileLoadResult loaded = NamedFieldFile::load(CommonDialog1->FileName);
    if (!loaded.ok())
        return;
    // A file without the key yields nullopt. A stored text is taken as it is, and the restore pass
    // ignores it unless it is one of the 21 offset texts.
    if (const std::optional<QString> offset = loaded.set()->read(kOffsetKey))
        Text1->setText(*offset);
}

void BookletPage::saveCalibration()
{
    // The suggested file name is the last caption this window requested, which is the opened
    // file's name after an Open.
    CommonDialog1->FileName = m_frameCaption;
    CommonDialog1->DialogTitle = QLatin1String(booklettexts::kSaveTitle);
    CommonDialog1->Filter = QLatin1String(booklettexts::kSaveFilter);
    if (!CommonDialog1->ShowSave())
        return; // cancelled: nothing written

    NamedFieldSet calibration;
    // Only the offset text is written, exactly as Text1 shows it.
    calibration.write(kOffsetKey, Text1->text());
    const FieldFileSaveResult saved = NamedFieldFile::save(calibration, CommonDialog1->FileName);
    if (!saved.ok()) {
        CommonDialog::saveFailed();
        // a calibration the user believes saved must not vanish silently
        showMessage(this,
            QStringLiteral("The calibration could not be saved to \"%1\".\n%2")
                .arg(CommonDialog1->FileName, saved.errorText()),
            {}, QMessageBox::Warning);
    }
}

QList<QWidget *> BookletPage::onScreenOnly() const
{
    // title, instructions and directions, then the example panel
    QList<QWidget *> controls { Text2, Text100 };
    for (QTextEdit *text : directions)
        controls << text;
    for (QLabel *caption : exampleCaptions)
        controls << caption;
    for (LineControl *line : guideLines)
        controls << line;
    for (PictureBox *picture : examplePictures)
        controls << picture;
    for (ShapeControl *frame : exampleFrames)
        controls << frame;
    return controls;
}

void BookletPage::testPrint()
{
    // Only the outline and the marks go on paper, to save ink while calibrating.
    QList<QWidget *> hidden = onScreenOnly();
    // Besides the on-screen texts, the page image is also left off the paper.
    hidden.insert(2, Picture1);
    for (LineControl *line : { Line1, Line2, Line3, Line4 })
        line->setBorderWidth(2);
    Text3->show();
    PrintClient::attach(this, Command1)->requestPrint(hidden);
}

void BookletPage::print()
{
    QList<QWidget *> hidden = onScreenOnly();
    // The bottom text and the inch labels are left off the final print along with the on-screen
    // texts.
    hidden.insert(2, Text4);
    for (QLabel *label : inchLabels)
        hidden << label;
    // undo what a test print changed
    for (LineControl *line : { Line1, Line2, Line3, Line4 })
        line->setBorderWidth(1);
    Picture1->show();
    PrintClient::attach(this, Command1)->requestPrint(hidden);
}

void BookletPage::showHelp()
{
    showMessage(this, QLatin1String(booklettexts::kHelp));
}

} // namespace quillane
