/*
 * Builds the test window: a white page sized in twips whose four children are placed by twipsRect,
 * the button, label and field from the class's twips constants, so tests can compute where each
 * should print.
 */
#include "TestPage.h"

#include "common/Twips.h"

namespace quillane::test {

TestPage::TestPage(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    resize(twipsSize(12855, 11295));
    // Filled white so a grab or print of the page starts from white.
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    flag = new QPushButton(this);
    flag->setObjectName(QStringLiteral("Command113"));
    // At 25125 twips the flag's left edge lies beyond the page's 12855-twip width.
    flag->setGeometry(twipsRect(25125, 1140, 135, 1530));

    button = new QPushButton(QStringLiteral("EXITBUTTON"), this);
    button->setObjectName(QStringLiteral("CommandExit"));
    button->setGeometry(
        twipsRect(kButtonTwips.x(), kButtonTwips.y(), kButtonTwips.width(), kButtonTwips.height()));

    help = new QLabel(QStringLiteral("HELPTEXT"), this);
    help->setObjectName(QStringLiteral("Label4"));
    help->setGeometry(twipsRect(kHelpTwips.x(), kHelpTwips.y(), kHelpTwips.width(), kHelpTwips.height()));

    field = new QLineEdit(QStringLiteral("12345"), this);
    field->setObjectName(QStringLiteral("Text2"));
    field->setGeometry(
        twipsRect(kFieldTwips.x(), kFieldTwips.y(), kFieldTwips.width(), kFieldTwips.height()));
}

} // namespace quillane::test
