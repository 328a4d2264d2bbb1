#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace quillane {

// A page to export: a page file, or the texts of a page that is on screen.
struct PageSource {
    QString name; // what problems and exports call the page
    QString filePath; // empty for a page on screen
    std::optional<QStringList> texts; // Text1..Text225 of a page on screen
    // Found in a folder rather than named: when it cannot be read it is
    // left out with its reason, and the rest of the folder goes on.
    bool inFolder = false;
};

struct PageSourceList {
    QVector<PageSource> sources;
    QString error; // names the path and says why nothing can be exported
};

// Every page the paths name: a file (or a link, even one that leads
// nowhere) is one page, a folder gives each ".cbk" entry in it (not its
// subfolders). A path that names nothing usable, or a
// folder without pages, is an error.
PageSourceList collectPageSources(const QStringList &paths);

// The files of the sources (pages on screen have none).
QStringList filesOf(const QVector<PageSource> &sources);

// The ".cbk" files of one folder (not its subfolders), by name, case of the
// extension ignored; error set, naming the folder, when it cannot be read.
QStringList pageFilesIn(const QString &folder, QString *error);

} // namespace quillane
