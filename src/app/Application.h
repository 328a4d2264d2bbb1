#pragma once

#include <QObject>

namespace quillane {

class Application : public QObject
{
    Q_OBJECT
public:
    Application();
    bool start();
};

} // namespace quillane
