/*
 * Builds the two kinds of child widget that a page takes from a ControlGeometry record. Each one
 * gets the record's name as its object name and its pixelRect() as a fixed geometry.
 */
#include "common/PageControls.h"

#include "common/WidgetColours.h"
#include "common/WrappingButton.h"

#include <QFrame>

namespace quillane {

QPushButton *makeLayoutButton(QWidget *parent, const ControlGeometry &geometry, const QFont &font)
{
    auto *button = new WrappingButton(QString::fromLatin1(geometry.caption), parent);
    button->setObjectName(QString::fromLatin1(geometry.name));
    button->setGeometry(geometry.pixelRect());
    button->setFont(font);
    // Not auto-default: taking the focus in a dialog does not make this the button that Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

QFrame *makeWhitePanel(QWidget *parent, const ControlGeometry &geometry)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(geometry.name));
    panel->setGeometry(geometry.pixelRect());
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The white fill comes from fillBackground, while the panel's frame is drawn sunken by QFrame.
    fillBackground(panel, Qt::white);
    return panel;
}

} // namespace quillane
