/*
 * Builds the booklet's text fields as QTextEdit controls with no frame, no scroll bars and a white
 * base, and places each by its twips box so its exact twips are kept beside its pixel geometry.
 */
#include "booklet/TextArea.h"

#include "booklet/TwipsPlacement.h"

#include <QTextEdit>

namespace quillane {

QTextEdit *makeTextArea(
    QWidget *parent, const QString &name, const TwipsBox &box, const QFont &font, bool centred)
{
    auto *field = new QTextEdit(parent);
    field->setObjectName(name);
    field->setFont(font);
    field->setFrameShape(QFrame::NoFrame);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setAcceptRichText(false);
    field->document()->setDocumentMargin(2);
    // The alignment goes into the document's default option, so text set or typed later is centred
    // too.
    if (centred) {
        QTextOption option = field->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        field->document()->setDefaultTextOption(option);
    }
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    placeInTwips(field, box);
    return field;
}

} // namespace quillane
