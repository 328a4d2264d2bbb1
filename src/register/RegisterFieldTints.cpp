/*
 * Applies a full set of field marks to the page by comparing it with the set shown last. Fields
 * that lost their mark get back their own background and lose their tooltip. New or changed marks
 * get a tint and a tooltip. The first time a field is tinted, its own Base colour is saved so
 * unmark can restore it.
 */
#include "register/RegisterFieldTints.h"

#include "common/WidgetColours.h"
#include "register/frmCheck2.h"

#include <QWidget>

namespace quillane {

void RegisterFieldTints::show(const FieldMarks &marks)
{
    // An unchanged set costs no widget work; this is the usual case after each recalculation.
    if (marks == m_shown)
        return;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        if (!marks.contains(it.key()))
            unmark(it.key());
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        if (m_shown.value(it.key()) != it.value() || !m_shown.contains(it.key()))
            mark(it.key(), it.value());
    m_shown = marks;
}

void RegisterFieldTints::mark(int field, const FieldMark &mark)
{
    QWidget *widget = m_page.field(field);
    // Only the first tint saves the background. Otherwise a change from one kind of mark to the
    // other would save a tint as the field's own colour.
    if (!m_ownBackground.contains(field))
        m_ownBackground.insert(field, widget->palette().color(QPalette::Base));
    setFieldBackground(widget, mark.kind == FieldMark::Kind::Unreadable ? kUnreadableTint : kUnusualTint);
    widget->setToolTip(mark.reason);
}

void RegisterFieldTints::unmark(int field)
{
    QWidget *widget = m_page.field(field);
    // take() removes the saved colour, so a later mark saves the field's background again.
    setFieldBackground(widget, m_ownBackground.take(field));
    widget->setToolTip(QString());
}

} // namespace quillane
