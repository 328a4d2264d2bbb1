/*
 * Carries out the register page's menu and button commands: open, save, save as, help, save when
 * full and clear. Open reads and checks a whole file before it asks about unsaved work, and only
 * then fills the page. Saving writes every field under its grid key name. m_pageFile is the file
 * the page belongs to; it is set only through belongTo, which also asks for the frame caption.
 * Both commands that empty the page first check for a gap in the carried balance, then keep the
 * page for undo, empty it in one batch and start the carry. An event filter on the clear button
 * restores the carried balance once the click has run.
 */
#include "register/RegisterPageCommands.h"

#include "common/MessageBoxes.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterFieldLimits.h"
#include "register/CarryGap.h"
#include "register/RegisterClearUndo.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterPageBehaviour.h"
#include "register/RegisterPageMessages.h"
#include "register/RegisterWindowTexts.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "statements/ReconciliationRecord.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace quillane {
namespace {

using namespace registermessages;

// Example: a gap from row 5 to row 5 uses the one-row text; rows 5 to 8 use the range text.
QString rowsLeftOut(const CarryGap &gap)
{
    if (gap.firstLeftOut == gap.lastLeftOut)
        return QString::fromLatin1(kCarryGapOneRow).arg(gap.firstLeftOut);
    return QString::fromLatin1(kCarryGapRows).arg(gap.firstLeftOut).arg(gap.lastLeftOut);
}

QString carryGapQuestion(const CarryGap &gap, const QString &carried)
{
    // A carriedRow of 0 means the carried balance is the starting balance, not a row's.
    const QString stopsAt = gap.carriedRow == 0 ? QString::fromLatin1(kCarryGapStartingBalance)
                                                : QString::fromLatin1(kCarryGapRow).arg(gap.carriedRow);
    // A non-zero unreadableRow names the row whose text stopped the carry. Otherwise the question
    // only says where the carry stops.
    const QString why = gap.unreadableRow != 0
        ? QString::fromLatin1(kCarryGapUnreadable).arg(gap.unreadableRow).arg(stopsAt)
        : QString::fromLatin1(kCarryGapStops).arg(stopsAt);
    // A blank balance is named by kCarryGapNothing, not left as an empty gap in the sentence.
    const QString balance = carried.trimmed().isEmpty() ? QString::fromLatin1(kCarryGapNothing) : carried;
    // The three-string arg fills %1 to %3 in one pass, so a % inside the balance or the row text
    // is not substituted again.
    return QString::fromLatin1(kCarryGapQuestion).arg(why, rowsLeftOut(gap), balance);
}

} // namespace

RegisterPageCommands::RegisterPageCommands(
    frmCheck2 &page, RegisterPageBehaviour &behaviour, RegisterClearUndo &clearUndo)
    : m_page(page)
    , m_behaviour(behaviour)
    , m_clearUndo(clearUndo)
{
    setObjectName(QStringLiteral("RegisterPageCommands"));
    // mnuSaveToFile runs save and mnuSave runs saveAs, as wired here.
    connect(page.mnuOpen, &QAction::triggered, this, &RegisterPageCommands::open);
    connect(page.mnuSaveToFile, &QAction::triggered, this, &RegisterPageCommands::save);
    connect(page.mnuSave, &QAction::triggered, this, &RegisterPageCommands::saveAs);
    connect(page.mnuHelp, &QAction::triggered, this, &RegisterPageCommands::showHelp);
    connect(page.Command10, &QPushButton::clicked, this, &RegisterPageCommands::saveWhenFull);
    connect(page.Command11, &QPushButton::clicked, this, &RegisterPageCommands::clear);
    // The filter lets the clear button's release be handled around the click it produces.
    page.Command11->installEventFilter(this);
}

void RegisterPageCommands::open()
{
    CommonDialog &dialog = *m_page.CommonDialog1;
    dialog.FileName = QString::fromLatin1(kOpenPreset);
    dialog.DialogTitle = QString::fromLatin1(kOpenTitle);
    dialog.Filter = QString::fromLatin1(kOpenFilter);
    if (dialog.ShowOpen())
        openFile(dialog.FileName);
}

bool RegisterPageCommands::openFile(const QString &fileName)
{
    // Every value is read before any field changes, so a failed or foreign
    // file leaves the page, and the caption naming its file, as they were.
    // A file larger than any page is not read at all.
    const FieldFileLoadResult loaded = NamedFieldFile::load(fileName, RegisterFieldLimits::largestPageFileSize());
    // When load fails, or the file lacks a page's keys, values stays empty. The warning then uses
    // kNotAPage as the reason.
    const std::optional<QStringList> values
        = loaded.ok() ? loaded.set()->readEach(RegisterGrid::keyNames()) : std::nullopt;
    if (!values) {
        showMessage(&m_page, openFailureText(fileName, loaded, QString::fromLatin1(kNotAPage)), {},
            QMessageBox::Warning);
        return false;
    }
    // A field would cut a longer text short, and the next save would keep it so.
    if (const std::optional<int> field = RegisterFieldLimits::firstOverlongField(*values)) {
        // Field numbers start at 1 and the list at 0, hence the minus one.
        QString reason = RegisterFieldLimits::overlongText(*field, values->at(*field - 1).size());
        // The reason's first letter is capitalised so it can open a sentence in the message.
        reason[0] = reason[0].toUpper();
        showMessage(&m_page, QString::fromLatin1(kOverlongField).arg(QFileInfo(fileName).fileName(), reason), {},
            QMessageBox::Warning);
        return false;
    }
    // Typing not yet in a file is not dropped for another page.
    if (m_page.holdsUnsavedWork()) {
        const QString question = QString::fromLatin1(kOpenOverChanges).arg(QFileInfo(fileName).fileName());
        // Choosing Save opens the file only if the save goes through. Cancelling the save dialog
        // or a failed write keeps the current page, and so does closing the question.
        switch (askSaveDiscardCancel(&m_page, question)) {
        case QMessageBox::Save:
            if (!save())
                return false;
            break;
        case QMessageBox::Discard:
            break;
        default:
            return false;
        }
    }
    // Order matters: the texts first, then the carry labels from the new starting balance, then
    // the file the page belongs to. The signal comes last, and it also ends any clear-undo offer.
    m_page.setPageTexts(*values);
    m_behaviour.showCarryOfOpenedPage();
    belongTo(fileName);
    emit m_page.fileOpenedOrSaved(fileName);
    return true;
}

void RegisterPageCommands::belongTo(const QString &fileName)
{
    m_pageFile = fileName;
    emit m_page.frameCaptionRequested(fileName);
}

bool RegisterPageCommands::saveWithDialog(const QString &preset)
{
    CommonDialog &dialog = *m_page.CommonDialog1;
    dialog.FileName = preset;
    dialog.DialogTitle = QString::fromLatin1(kSaveTitle);
    dialog.Filter = QString::fromLatin1(kSaveFilter);
    // A cancelled dialog returns false with no message.
    if (!dialog.ShowSave())
        return false;
    if (!writePage(dialog.FileName)) {
        CommonDialog::saveFailed();
        return false;
    }
    return true;
}

bool RegisterPageCommands::writePage(const QString &fileName)
{
    NamedFieldSet set;
    // Writes fields 1 to kFieldCount under their grid key names, the same keys openFile reads
    // back.
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), m_page.fieldText(field));
    const FieldFileSaveResult saved = NamedFieldFile::save(set, fileName);
    if (!saved.ok()) {
        showMessage(&m_page,
            QString::fromLatin1(kSaveFailed).arg(QDir::toNativeSeparators(fileName), saved.errorText()), {},
            QMessageBox::Warning);
        return false;
    }
    emit m_page.fileOpenedOrSaved(fileName);
    return true;
}

bool RegisterPageCommands::save()
{
    // A page that belongs to no file asks where to save, and from then on belongs to the chosen
    // file.
    if (m_pageFile.isEmpty()) {
        if (!saveWithDialog(QString::fromLatin1(kSaveAsPreset)))
            return false;
        belongTo(m_page.CommonDialog1->FileName);
        return true;
    }
    // Copied before writing so belongTo gets the name the write used.
    const QString fileName = m_pageFile;
    if (!writePage(fileName))
        return false;
    belongTo(fileName);
    return true;
}

void RegisterPageCommands::saveAs()
{
    // The page stays as it is whatever happens.
    const QString preset = m_pageFile.isEmpty() ? QString::fromLatin1(kSaveAsPreset) : m_pageFile;
    if (saveWithDialog(preset))
        belongTo(m_page.CommonDialog1->FileName);
}

void RegisterPageCommands::saveWhenFull()
{
    if (!carryConfirmed())
        return;
    if (saveWithDialog(QString::fromLatin1(kSaveWhenFullPreset))) {
        // Read at once; the dialog's FileName is what the page was written to.
        const QString savedAs = m_page.CommonDialog1->FileName;
        keepClearedMarks(savedAs);
        emit m_page.pageFiledAway(m_pageFile, savedAs);
        // true makes Timer2's tick announce the new page. m_pageFile is unchanged by this save, so
        // the caption below still names the page's own file.
        startNewPage(true);
        // The fresh page goes on in the page's own file, if it has one.
        emit m_page.frameCaptionRequested(
            m_pageFile.isEmpty() ? QString::fromLatin1(kFreshPageCaption) : m_pageFile);
    }
}

// The rows a reconciliation cleared now sit in the file the page was saved
// as: their marks go with them, or the fresh page, saved in the page's own
// file, would show them as changed.
void RegisterPageCommands::keepClearedMarks(const QString &savedAs)
{
    const QFileInfo from(m_pageFile);
    const QFileInfo to(savedAs);
    // Nothing moves when the page has no own file, when the copy went to another folder, or when
    // it kept the same name.
    if (m_pageFile.isEmpty() || from.absolutePath() != to.absolutePath() || from.fileName() == to.fileName())
        return;
    // An empty result means the marks moved.
    const QString error = ReconciliationRecord::renamePage(from.absolutePath(), from.fileName(), to.fileName());
    if (!error.isEmpty())
        showMessage(&m_page, QString::fromLatin1(kClearedMarksNotMoved).arg(to.fileName(), error), {},
            QMessageBox::Warning);
}

void RegisterPageCommands::clear()
{
    // The clear button's event filter reads this to skip the carried-balance restore.
    m_clearCancelled = !carryConfirmed();
    if (!m_clearCancelled)
        startNewPage(false);
}

bool RegisterPageCommands::carryConfirmed()
{
    const RegisterWindowTexts texts(m_page);
    // No gap means the carry is clear, so nothing is asked.
    const std::optional<CarryGap> gap = CarryGap::find(texts);
    if (!gap)
        return true;
    return askGoOnOrCancel(&m_page, carryGapQuestion(*gap, m_behaviour.lastShownBalance()),
        QString::fromLatin1(kCarryButton));
}

void RegisterPageCommands::startNewPage(bool afterSavedPage)
{
    // Kept before any field changes, so undo restores the texts as they were.
    m_clearUndo.keepPageBeforeClearing();
    // Read before the fields are emptied; afterwards the page would show no balance.
    const QString lastBalance = m_behaviour.lastShownBalance();
    {
        // Emptying many fields makes one recalculation when the batch closes at the brace, before
        // the carry starts.
        RegisterPageBehaviour::Batch batch(m_behaviour);
        // Only fields that RegisterGrid marks as cleared for a new page are emptied; the rest keep
        // their text.
        for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
            if (RegisterGrid::isClearedForANewPage(field))
                m_page.setFieldText(field, QString());
    }
    m_behaviour.startCarry(lastBalance, afterSavedPage);
}

void RegisterPageCommands::showHelp()
{
    showMessage(&m_page, QString::fromLatin1(kHelpMessage));
}

void RegisterPageCommands::showHelpLabel()
{
    m_page.Label4->setText(QString::fromLatin1(kHelpLabel));
}

bool RegisterPageCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Releasing the mouse on the clear button (inside it or not) ends with
    // Text1 := the balance carried last, after the click has cleared the page.
    if (watched == m_page.Command11 && event->type() == QEvent::MouseButtonRelease && !m_deliveringRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_deliveringRelease = true;
        m_clearCancelled = false;
        // The button handles the release inside sendEvent, so a click runs clear before this
        // returns and m_clearCancelled is current.
        QCoreApplication::sendEvent(watched, event);
        m_deliveringRelease = false;
        // A clear the user called off leaves the page to be mended as it is.
        if (!std::exchange(m_clearCancelled, false))
            m_behaviour.restoreCarriedBalance();
        // The release has already been delivered, so it is consumed here to stop the button
        // getting it twice.
        return true;
    }
    return false;
}

} // namespace quillane
