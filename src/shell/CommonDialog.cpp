/*
 * Runs a window's open and save dialog and applies the same rules to every answer, whether from a
 * Qt file dialog or from a queue of scripted answers. The last folder, the folder before the last
 * save, the scripted queue and the last request are file-level statics, shared by every
 * CommonDialog in the run. show() records the request, takes a queued answer if any, else runs the
 * dialog, then adds the default extension on save or matches case on open before storing FileName.
 */
#include "shell/CommonDialog.h"

#include "shell/NameOnlyFileTypes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>
#include <QStandardPaths>

namespace quillane {
namespace {

struct ScriptedAnswer {
    enum class Kind { Path, AcceptPreset, Cancel } kind;
    QString path;
};

QString lastFolder;
QString folderBeforeLastSave; // taken back when that save fails
QQueue<ScriptedAnswer> scriptedAnswers;
CommonDialog::Request lastShown;

struct FilterPair {
    QString description;
    QString patterns;
};

// Splits on '|' and pairs items two by two; an odd last item is dropped and a pair with both
// halves empty is skipped, so "A|*.a|B" and "||A|*.a" each give one pair.
QList<FilterPair> filterPairs(const QString &filter)
{
    const QStringList items = filter.split(QLatin1Char('|'));
    QList<FilterPair> pairs;
    for (int i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].isEmpty() && items[i + 1].isEmpty())
            continue;
        pairs.append({ items[i], items[i + 1] });
    }
    return pairs;
}

// As QFileDialog does with its default suffix: only a name without any dot.
QString withDefaultSuffix(const QString &path, const QString &extension)
{
    // With "cbk", "page" becomes "page.cbk", while "my.page" and an existing folder come back
    // unchanged.
    if (extension.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.'))
        || QFileInfo(path).isDir())
        return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace

CommonDialog::CommonDialog(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("CommonDialog1"));
}

bool CommonDialog::ShowOpen()
{
    return show(false);
}

bool CommonDialog::ShowSave()
{
    return show(true);
}

QStringList CommonDialog::nameFilters(const QString &filter)
{
    QStringList result;
    for (const FilterPair &pair : filterPairs(filter)) {
        QStringList patterns = pair.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // Qt reads the patterns from the last parentheses of the description.
        QString description = pair.description;
        // For "All files(*.*)" with "*.*", shown is "(*.*)", the description becomes "All files"
        // and the result "All files (*)"; a description that does not end in its own patterns
        // keeps its parentheses.
        const QString shown = QStringLiteral("(%1)").arg(pair.patterns);
        if (description.endsWith(shown))
            description.chop(shown.size());
        result.append(description.trimmed() + QStringLiteral(" (%1)").arg(patterns.join(QLatin1Char(' '))));
    }
    return result;
}

QString CommonDialog::firstExtension(const QString &filter)
{
    const QList<FilterPair> pairs = filterPairs(filter);
    if (pairs.isEmpty())
        return {};
    // Only the first pattern of the first pair counts: "*.cal;*.txt" gives "cal", while "*.*" or
    // "*.c?l" give empty because a wildcard remains after "*.".
    const QString first = pairs.first().patterns.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = first.mid(2);
    return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString()
                                                                                        : extension;
}

QString CommonDialog::startFolder()
{
    // A last folder that no longer exists is passed over.
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString CommonDialog::existingIgnoringCase(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.exists())
        return path;
    const QDir folder = info.absoluteDir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList matches;
    for (const QString &entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            matches.append(entry);
    // No match, or more than one (names differing only in case), leaves the path unchanged.
    return matches.size() == 1 ? folder.filePath(matches.first()) : path;
}

void CommonDialog::answerNextWith(const QString &path)
{
    scriptedAnswers.enqueue({ ScriptedAnswer::Kind::Path, path });
}

void CommonDialog::acceptNext()
{
    scriptedAnswers.enqueue({ ScriptedAnswer::Kind::AcceptPreset, {} });
}

void CommonDialog::cancelNext()
{
    scriptedAnswers.enqueue({ ScriptedAnswer::Kind::Cancel, {} });
}

bool CommonDialog::hasScriptedAnswers()
{
    return !scriptedAnswers.isEmpty();
}

CommonDialog::Request CommonDialog::lastRequest()
{
    return lastShown;
}

bool CommonDialog::show(bool save)
{
    const QFileInfo presetInfo(FileName);
    // A relative or bare FileName is put inside the start folder; an absolute one starts in its
    // own folder.
    const QString folder = presetInfo.isAbsolute() ? presetInfo.absolutePath() : startFolder();
    QString preset = FileName.isEmpty() ? QString() : QDir(folder).filePath(FileName);
    if (!save)
        preset = existingIgnoringCase(preset);
    // Recorded before any answer, so lastRequest reflects a cancelled dialog too.
    lastShown = { save, DialogTitle, Filter, FileName, folder };

    QString chosen;
    if (!scriptedAnswers.isEmpty()) {
        const ScriptedAnswer answer = scriptedAnswers.dequeue();
        // A Cancel, or a Path answer with an empty path, leaves chosen empty, and the call returns
        // false.
        if (answer.kind == ScriptedAnswer::Kind::Path && !answer.path.isEmpty())
            chosen = QDir(folder).filePath(answer.path);
        else if (answer.kind == ScriptedAnswer::Kind::AcceptPreset)
            chosen = preset;
    } else {
        NameOnlyFileTypes fileTypes;
        QFileDialog dialog(m_owner, DialogTitle);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setIconProvider(&fileTypes);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = nameFilters(Filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        if (save)
            dialog.setDefaultSuffix(firstExtension(Filter));
        dialog.setDirectory(folder);
        if (!preset.isEmpty())
            dialog.selectFile(QFileInfo(preset).fileName());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (chosen.isEmpty())
        return false;

    // Applied to scripted and real answers alike, so scripted answers, which never pass through
    // the dialog's default suffix, still get the extension.
    chosen = save ? withDefaultSuffix(chosen, firstExtension(Filter)) : existingIgnoringCase(chosen);
    FileName = QFileInfo(chosen).absoluteFilePath();
    // The folder from before this save is kept so saveFailed can put it back; only one level is
    // kept, so a second saveFailed restores the same folder.
    if (save)
        folderBeforeLastSave = lastFolder;
    lastFolder = QFileInfo(FileName).absolutePath();
    return true;
}

void CommonDialog::saveFailed()
{
    lastFolder = folderBeforeLastSave;
}

} // namespace quillane
