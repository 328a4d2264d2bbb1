#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace quillane {

// Where an export's bytes go, looked at before anything is written. A new
// name or a regular file (also behind a link, whose target is replaced) is
// saved whole or not at all; a pipe, a terminal or another character device,
// and an open descriptor named as /dev/stdout or /dev/fd/N, are written into
// as a stream and never replaced. The files being exported and the files
// this program saves (pages, card tables, calibration and encrypted files)
// are never written over.
class ExportOutput {
public:
    enum class Way {
        NewFile, // no file by that name (or a link to nothing): one is made
        ReplaceFile, // a regular file stands there and is replaced whole
        Stream, // written into as it is
        Refused, // error() says why
    };

    // inputFiles: every file the export reads.
    static ExportOutput inspect(const QString &fileName, const QStringList &inputFiles);

    Way way() const { return m_way; }
    QString error() const { return m_error; }

    // Runs write on the output the way inspect found, after checking again.
    // An empty text, or why nothing (or, for a stream, not all) was written.
    // A pipe is waited for until a program reads from it, for as long as
    // stillWanted says so (always, without it).
    static QString write(const QString &fileName, const QStringList &inputFiles,
                         const std::function<QString(QIODevice &)> &write,
                         const std::function<bool()> &stillWanted = {});

private:
    static ExportOutput refused(const QString &fileName, const QString &why);

    Way m_way = Way::Refused;
    QString m_error;
};

} // namespace quillane
