#include "register/RegisterPageCommands.h"

#include "common/MessageBoxes.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterFieldLimits.h"
#include "register/RegisterClearUndo.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterPageBehaviour.h"
#include "register/RegisterPageMessages.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace quillane {
namespace {

using namespace registermessages;

} // namespace

RegisterPageCommands::RegisterPageCommands(
    frmCheck2 &page, RegisterPageBehaviour &behaviour, RegisterClearUndo &clearUndo)
    : m_page(page)
    , m_behaviour(behaviour)
    , m_clearUndo(clearUndo)
{
    setObjectName(QStringLiteral("RegisterPageCommands"));
    connect(page.mnuOpen, &QAction::triggered, this, &RegisterPageCommands::open);
    connect(page.mnuSave, &QAction::triggered, this, &RegisterPageCommands::saveAs);
    connect(page.mnuHelp, &QAction::triggered, this, &RegisterPageCommands::showHelp);
    connect(page.Command10, &QPushButton::clicked, this, &RegisterPageCommands::saveWhenFull);
    connect(page.Command11, &QPushButton::clicked, this, &RegisterPageCommands::clear);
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
    const std::optional<QStringList> values
        = loaded.ok() ? loaded.set()->readEach(RegisterGrid::keyNames()) : std::nullopt;
    if (!values) {
        showMessage(&m_page, openFailureText(fileName, loaded, QString::fromLatin1(kNotAPage)), {},
            QMessageBox::Warning);
        return false;
    }
    // A field would cut a longer text short, and the next save would keep it so.
    if (const std::optional<int> field = RegisterFieldLimits::firstOverlongField(*values)) {
        QString reason = RegisterFieldLimits::overlongText(*field, values->at(*field - 1).size());
        reason[0] = reason[0].toUpper();
        showMessage(&m_page, QString::fromLatin1(kOverlongField).arg(QFileInfo(fileName).fileName(), reason), {},
            QMessageBox::Warning);
        return false;
    }
    // Typing not yet in a file is not dropped for another page.
    if (m_page.holdsUnsavedWork()) {
        const QString question = QString::fromLatin1(kOpenOverChanges).arg(QFileInfo(fileName).fileName());
        switch (askSaveDiscardCancel(&m_page, question)) {
        case QMessageBox::Save:
            if (!saveWithDialog(kSaveAsPreset))
                return false;
            break;
        case QMessageBox::Discard:
            break;
        default:
            return false;
        }
    }
    m_page.setPageTexts(*values);
    emit m_page.frameCaptionRequested(fileName);
    emit m_page.fileOpenedOrSaved(fileName);
    return true;
}

bool RegisterPageCommands::saveWithDialog(const char *preset)
{
    CommonDialog &dialog = *m_page.CommonDialog1;
    dialog.FileName = QString::fromLatin1(preset);
    dialog.DialogTitle = QString::fromLatin1(kSaveTitle);
    dialog.Filter = QString::fromLatin1(kSaveFilter);
    if (!dialog.ShowSave())
        return false;

    NamedFieldSet set;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), m_page.fieldText(field));
    const FieldFileSaveResult saved = NamedFieldFile::save(set, dialog.FileName);
    if (!saved.ok()) {
        CommonDialog::saveFailed();
        showMessage(&m_page,
            QString::fromLatin1(kSaveFailed)
                .arg(QDir::toNativeSeparators(dialog.FileName), saved.errorText()),
            {}, QMessageBox::Warning);
        return false;
    }
    emit m_page.fileOpenedOrSaved(dialog.FileName);
    return true;
}

void RegisterPageCommands::saveAs()
{
    // The page stays as it is whatever happens.
    saveWithDialog(kSaveAsPreset);
}

void RegisterPageCommands::saveWhenFull()
{
    if (saveWithDialog(kSaveWhenFullPreset))
        startNewPage(true);
}

void RegisterPageCommands::clear()
{
    startNewPage(false);
}

void RegisterPageCommands::startNewPage(bool afterSavedPage)
{
    m_clearUndo.keepPageBeforeClearing();
    const QString lastBalance = m_behaviour.lastShownBalance();
    {
        RegisterPageBehaviour::Batch batch(m_behaviour);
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
        QCoreApplication::sendEvent(watched, event);
        m_deliveringRelease = false;
        m_behaviour.restoreCarriedBalance();
        return true;
    }
    return false;
}

} // namespace quillane
