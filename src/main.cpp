#include "app/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quillane::Application quillaneApp;
    if (!quillaneApp.start())
        return 0;
    return app.exec();
}
