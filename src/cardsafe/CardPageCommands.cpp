/*
 * Carries out the card page's menu and button commands on its 160 cells: cells 1..155 are the
 * table and 156..160 the column titles, and all are opened and saved together as one named-field
 * file. A snapshot of every cell, taken at construction and after each successful open or save, is
 * what hasUnsavedChanges compares against, and confirmLeaving builds on that. The file encryption
 * window is fetched on demand, named whenever a file is chosen, and followed through three
 * signals: two disable this page's encrypt and decrypt buttons after a run, and the third holds
 * controls while a run lasts.
 */
#include "cardsafe/CardPageCommands.h"

#include "cardsafe/CardPageLayout.h"
#include "cardsafe/CardPageTexts.h"
#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/frmCheck4.h"
#include "cardsafe/frmmainFileEncript.h"
#include "common/MessageBoxes.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/SavedFileKind.h"
#include "printing/PrintClient.h"
#include "shell/CommonDialog.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace quillane {
namespace {

using namespace cardtexts;

// Other parts of the program tell a card table by its cells.
static_assert(cardlayout::kCellCount == kCardTableFieldCount);

// Keys for cells 1..160 in order, so index cell - 1 of a list read with them belongs to that cell.
QStringList cardKeys()
{
    QStringList keys;
    for (int cell = 1; cell <= cardlayout::kCellCount; ++cell)
        keys.append(NamedFieldSet::nameKey(cell));
    return keys;
}

} // namespace

CardPageCommands::CardPageCommands(frmCheck4 &page)
    : m_page(page)
{
    setObjectName(QStringLiteral("CardPageCommands"));
    connect(page.mnuOpen, &QAction::triggered, this, &CardPageCommands::open);
    connect(page.mnuSave, &QAction::triggered, this, &CardPageCommands::saveAs);
    connect(page.mnuPrint, &QAction::triggered, this, &CardPageCommands::print);
    connect(page.mnuHelp, &QAction::triggered, this, &CardPageCommands::showHelp);
    connect(page.ComClear, &QPushButton::clicked, this, &CardPageCommands::clear);
    connect(page.ComDecrypt, &QPushButton::clicked, this, &CardPageCommands::showForEncrypting);
    connect(page.ComDe, &QPushButton::clicked, this, &CardPageCommands::showForDecrypting);

    // A window left open by an earlier card page serves this one.
    if (frmmainFileEncript *window = frmmainFileEncript::existing())
        followEncryptionWindow(window);
    // Taken once the fields exist, so a fresh page counts as unchanged until something is typed.
    m_savedTexts = tableTexts();
}

QStringList CardPageCommands::tableTexts() const
{
    QStringList texts;
    for (int cell = 1; cell <= cardlayout::kCellCount; ++cell)
        texts.append(m_page.fieldText(cell));
    return texts;
}

bool CardPageCommands::hasUnsavedChanges() const
{
    // Titles count too: editing only a column title makes the table unsaved.
    return tableTexts() != m_savedTexts;
}

bool CardPageCommands::confirmLeaving()
{
    if (!hasUnsavedChanges())
        return true;
    switch (askSaveDiscardCancel(&m_page, QString::fromLatin1(kLeaveQuestion))) {
    case QMessageBox::Save:
        // A repeat save offers the last file's name, a first one the preset. A cancelled or failed
        // save keeps the page open, and so does any answer other than Save or Discard.
        return saveOffering(m_lastFileName.isEmpty() ? QString::fromLatin1(kSavePreset) : m_lastFileName);
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void CardPageCommands::open()
{
    CommonDialog &dialog = *m_page.CommonDialog1;
    // Emptied so the dialog does not offer the name left by an earlier open or save.
    dialog.FileName.clear();
    dialog.DialogTitle = QString::fromLatin1(kOpenTitle);
    dialog.Filter = QString::fromLatin1(kOpenFilter);
    if (!dialog.ShowOpen())
        return;
    // Named even if it does not open here: an encrypted card file is then
    // ready for decrypting.
    encryptionWindow()->setFileName(dialog.FileName);

    // Every value is read before any cell changes, so a failed or foreign
    // file leaves the page as it was.
    const FieldFileLoadResult loaded = NamedFieldFile::load(dialog.FileName);
    const std::optional<QStringList> values = loaded.ok() ? loaded.set()->readEach(cardKeys()) : std::nullopt;
    if (!values) {
        showOpenFailed(dialog.FileName, loaded);
        return;
    }
    for (int cell = 1; cell <= cardlayout::kCellCount; ++cell)
        m_page.setFieldText(cell, values->at(cell - 1));
    m_savedTexts = tableTexts();
    m_lastFileName = dialog.FileName;
}

void CardPageCommands::showOpenFailed(const QString &fileName, const FieldFileLoadResult &loaded)
{
    // The encrypted-file message is chosen only when the file could be read, gave no card table,
    // and its header marks it encrypted; otherwise the general open-failure text is built around
    // the not-a-card-table template.
    const QString text = !loaded.isUnreadable() && EncryptedFileHeader::isEncryptedFile(fileName)
        ? QString::fromLatin1(kCardFileEncrypted)
        : openFailureText(fileName, loaded, QString::fromLatin1(kNotACardTable));
    showMessage(&m_page, text, {}, QMessageBox::Warning);
}

bool CardPageCommands::saveAs()
{
    return saveOffering(QString::fromLatin1(kSavePreset));
}

bool CardPageCommands::saveOffering(const QString &fileName)
{
    CommonDialog &dialog = *m_page.CommonDialog1;
    // The passed name is only a preset; the name the user confirms is the one saved and
    // remembered.
    dialog.FileName = fileName;
    dialog.DialogTitle = QString::fromLatin1(kSaveTitle);
    dialog.Filter = QString::fromLatin1(kSaveFilter);
    if (!dialog.ShowSave())
        return false;
    encryptionWindow()->setFileName(dialog.FileName);

    const QStringList texts = tableTexts();
    NamedFieldSet set;
    for (int cell = 1; cell <= cardlayout::kCellCount; ++cell)
        set.write(NamedFieldSet::nameKey(cell), texts.at(cell - 1));
    // Card data stays in clear until encrypted: only its owner may read it.
    const FieldFileSaveResult saved
        = NamedFieldFile::save(set, dialog.FileName, NamedFieldFile::Access::OwnerOnly);
    if (!saved.ok()) {
        CommonDialog::saveFailed();
        showMessage(&m_page,
            QString::fromLatin1(kSaveFailed)
                .arg(QDir::toNativeSeparators(dialog.FileName), saved.errorText()),
            {}, QMessageBox::Warning);
    } else {
        // The snapshot moves only after a successful write, so a failed save leaves the table
        // marked unsaved.
        m_savedTexts = texts;
        m_lastFileName = dialog.FileName;
    }
    // The reminder follows every save, written or not.
    showMessage(&m_page, QString::fromLatin1(kEncryptReminder));
    // The return value tells confirmLeaving whether the page may close.
    return saved.ok();
}

void CardPageCommands::clear()
{
    // Yes empties the five titles as well; with either answer, the loop below still empties all
    // 155 table cells.
    if (askYesNo(&m_page, QString::fromLatin1(kClearQuestion), {}, QMessageBox::NoIcon)) {
        for (int cell = cardlayout::kFirstTitle; cell <= cardlayout::kCellCount; ++cell)
            m_page.setFieldText(cell, QString());
    }
    for (int cell = 1; cell <= cardlayout::kTableCellCount; ++cell)
        m_page.setFieldText(cell, QString());
    m_page.update();
}

void CardPageCommands::print()
{
    // The controls come back when the printer dialog closes.
    m_page.printClient()->requestPrint(
        { m_page.Command1, m_page.ComDecrypt, m_page.ComDe, m_page.ComClear, m_page.Labelencrypt });
}

void CardPageCommands::showHelp()
{
    showMessage(&m_page, QString::fromLatin1(kHelpMessage));
}

void CardPageCommands::showForEncrypting()
{
    encryptionWindow()->showForEncrypting();
}

void CardPageCommands::showForDecrypting()
{
    encryptionWindow()->showForDecrypting();
}

// Every command that needs the window goes through here, so the connections are made even for a
// window created after this page.
frmmainFileEncript *CardPageCommands::encryptionWindow()
{
    frmmainFileEncript *window = frmmainFileEncript::instance(&m_page);
    followEncryptionWindow(window);
    return window;
}

// UniqueConnection lets this run once per command without connecting the same slot twice, so each
// signal runs each slot once.
void CardPageCommands::followEncryptionWindow(frmmainFileEncript *window)
{
    // A button disabled here comes back only with a new page.
    connect(window, &frmmainFileEncript::fileEncrypted, this, &CardPageCommands::fileEncrypted,
        Qt::UniqueConnection);
    connect(window, &frmmainFileEncript::fileDecrypted, this, &CardPageCommands::fileDecrypted,
        Qt::UniqueConnection);
    connect(window, &frmmainFileEncript::runningChanged, this, &CardPageCommands::encryptionRunning,
        Qt::UniqueConnection);
}

void CardPageCommands::fileEncrypted()
{
    // ComDecrypt is the button captioned Encrypt File, so an encryption disables it; likewise
    // ComDe, Decrypt File, is disabled after a decryption.
    m_page.ComDecrypt->setEnabled(false);
}

void CardPageCommands::fileDecrypted()
{
    m_page.ComDe->setEnabled(false);
}

// While a file is encrypted or decrypted, nothing here may start another run
// or end the program under it.
void CardPageCommands::encryptionRunning(bool running)
{
    // The generic "enabled" property lets buttons and the Exit menu action, a QAction, be handled
    // alike.
    if (running) {
        m_heldDuringRun.clear();
        for (QObject *control : std::initializer_list<QObject *> {
                 m_page.ComDecrypt, m_page.ComDe, m_page.Command1, m_page.mnuExit }) {
            // Each control's state is saved before it is disabled, so a button already disabled by
            // an earlier run stays disabled when this run ends.
            m_heldDuringRun.append({ control, control->property("enabled").toBool() });
            control->setProperty("enabled", false);
        }
        return;
    }
    // Restored from the saved list, which is then emptied, so a second end signal restores
    // nothing.
    for (const auto &[control, enabled] : std::as_const(m_heldDuringRun))
        control->setProperty("enabled", enabled);
    m_heldDuringRun.clear();
}

} // namespace quillane
