#include "shell/CommonDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>
#include <QStandardPaths>

namespace quillane {
namespace {
QString lastFolder;
QQueue<QString> scriptedAnswers;
CommonDialog::Request lastShown;

struct FilterPair {
    QString description;
    QString patterns;
};

QList<FilterPair> filterPairs(const QString &filter)
{
    const QStringList items = filter.split(QLatin1Char('|'));
    QList<FilterPair> pairs;
    for (int i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].isEmpty() && items[i + 1].isEmpty())
            continue;
        pairs.append({items[i], items[i + 1]});
    }
    return pairs;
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
        QString patterns = pair.patterns;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString suffix = QStringLiteral("(%1)").arg(patterns);
        result.append(pair.description.endsWith(suffix) ? pair.description
                                                        : pair.description + QLatin1Char(' ') + suffix);
    }
    return result;
}

QString CommonDialog::firstExtension(const QString &filter)
{
    const QList<FilterPair> pairs = filterPairs(filter);
    if (pairs.isEmpty())
        return {};
    const QString first = pairs.first().patterns.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = first.mid(2);
    return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString() : extension;
}

QString CommonDialog::startFolder()
{
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void CommonDialog::answerNextWith(const QString &path)
{
    scriptedAnswers.enqueue(path);
}

void CommonDialog::cancelNext()
{
    scriptedAnswers.enqueue(QString());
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
    lastShown = {save, DialogTitle, Filter, FileName};

    QString chosen;
    if (!scriptedAnswers.isEmpty()) {
        chosen = scriptedAnswers.dequeue();
    } else {
        QFileDialog dialog(m_owner, DialogTitle);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = nameFilters(Filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        if (save)
            dialog.setDefaultSuffix(firstExtension(Filter));
        const QFileInfo preset(FileName);
        if (preset.isAbsolute()) {
            dialog.setDirectory(preset.absolutePath());
            dialog.selectFile(preset.fileName());
        } else {
            dialog.setDirectory(startFolder());
            if (!FileName.isEmpty())
                dialog.selectFile(FileName);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (chosen.isEmpty())
        return false;

    FileName = QFileInfo(chosen).absoluteFilePath();
    lastFolder = QFileInfo(FileName).absolutePath();
    return true;
}

} // namespace quillane
