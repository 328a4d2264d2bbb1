#include "common/LineFieldFit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace quillane {
namespace {
// QLineEdit keeps this much room on each side inside its contents, and one
// pixel for the caret.
constexpr int kInnerMargin = 2;
constexpr int kCaretWidth = 1;
} // namespace

bool textFitsLineField(const QLineEdit *field, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                               .marginsRemoved(field->textMargins());
    const int room = contents.width() - 2 * kInnerMargin - kCaretWidth;
    return QFontMetrics(field->font()).horizontalAdvance(text) <= room;
}

} // namespace quillane
