/*
 * Paints a push button with a wrapping caption in two passes: the style first draws the button
 * with its text removed, then the caption is drawn word-wrapped and centred in the style's
 * contents rectangle. The caption comes from the style option, so text() itself is never altered.
 */
#include "common/WrappingButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace quillane {

WrappingButton::WrappingButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
}

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Without clearing, the style would also draw the caption on one line beneath the wrapped
    // text.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // While pressed, the caption shifts by the style's own offsets so it moves with the button
    // face.
    if (isDown())
        textArea.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
            style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // TextShowMnemonic still takes the "&" out of the caption; TextHideMnemonic also drops the
    // underline when the style does not show shortcuts.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    painter.drawItemText(textArea, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
}

} // namespace quillane
