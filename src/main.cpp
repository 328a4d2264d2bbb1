#include "app/Application.h"
#include "app/CommandLine.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // A command from a terminal needs no display: no QApplication is built.
    const quillane::StartRequest request = quillane::startRequestOf(argc, argv);
    if (!request.windows) {
        QCoreApplication app(argc, argv);
        return quillane::runCommandLine(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    quillane::Application quillaneApp;
    quillaneApp.setPageToOpen(request.pageFile);
    if (!quillaneApp.start())
        return 0;
    return app.exec();
}
