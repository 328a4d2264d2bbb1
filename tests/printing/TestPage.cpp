#include "TestPage.h"

#include "common/Twips.h"

namespace quillane::test {

TestPage::TestPage(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    resize(twipsSize(12855, 11295));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    flag = new QPushButton(this);
    flag->setObjectName(QStringLiteral("Command113"));
    flag->setGeometry(twipsRect(25125, 1140, 135, 1530));

    button = new QPushButton(QStringLiteral("EXITBUTTON"), this);
    button->setObjectName(QStringLiteral("CommandExit"));
    button->setGeometry(twipsRect(8085, 1275, 1500, 735));

    help = new QLabel(QStringLiteral("HELPTEXT"), this);
    help->setObjectName(QStringLiteral("Label4"));
    help->setGeometry(twipsRect(9765, 1290, 2640, 600));

    field = new QLineEdit(QStringLiteral("12345"), this);
    field->setObjectName(QStringLiteral("Text2"));
    field->setGeometry(twipsRect(1440, 1440, 1080, 285));
}

} // namespace quillane::test
