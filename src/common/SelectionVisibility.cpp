/*
 * Controls how line and text edits paint their selections, using palette brushes only. An
 * application-wide event filter sets a field's highlight brushes to its own Base and Text on
 * polish and focus-out, and restores the application palette's brushes on focus-in. It skips
 * fields marked by a dynamic property. NoSelectionOrCaret does the same to a whole window while it
 * lives: it saves every text field's palette and makes the focused editable field read-only to
 * hide its caret, and its destructor puts back both the palettes and the read-only state.
 */
#include "common/SelectionVisibility.h"

#include "common/ApplicationFilter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVector>

namespace quillane {
namespace {

// A dynamic property that keepSelectionVisible sets and the filter reads. Nothing here ever clears
// it.
constexpr char kKeepsSelectionProperty[] = "quillaneKeepsSelectionVisible";

bool isTextField(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QTextEdit *>(object);
}

// Paints selected text exactly like the rest of the text.
void paintSelectionAsText(QWidget *field)
{
    QPalette palette = field->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        // The brushes come from the field's own palette, so a field with a custom Base colour
        // keeps that colour under its selection.
        palette.setBrush(group, QPalette::Highlight, palette.brush(group, QPalette::Base));
        palette.setBrush(group, QPalette::HighlightedText, palette.brush(group, QPalette::Text));
    }
    field->setPalette(palette);
}

void paintSelectionNormally(QWidget *field)
{
    // Only the two highlight roles are taken from the application's palette for this widget, so
    // any other colours set on the field stay.
    const QPalette standard = QApplication::palette(field);
    QPalette palette = field->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setBrush(group, QPalette::Highlight, standard.brush(group, QPalette::Highlight));
        palette.setBrush(group, QPalette::HighlightedText, standard.brush(group, QPalette::HighlightedText));
    }
    field->setPalette(palette);
}

bool keepsSelectionVisible(const QWidget *field)
{
    return field->property(kKeepsSelectionProperty).toBool();
}

class SelectionHider : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Polish arrives before a field is first shown, so a field without the focus starts out
        // hiding its selection.
        if (type != QEvent::Polish && type != QEvent::FocusIn && type != QEvent::FocusOut)
            return false;
        if (!isTextField(watched))
            return false;
        auto *field = static_cast<QWidget *>(watched);
        if (keepsSelectionVisible(field))
            return false;
        // Leaving the window (a dialog comes up) counts as losing the focus too:
        // that is when a page gets printed.
        if (type == QEvent::FocusIn)
            paintSelectionNormally(field);
        else if (type == QEvent::FocusOut || !field->hasFocus())
            paintSelectionAsText(field);
        // The filter always returns false: it only changes palettes, and every event still reaches
        // the field.
        return false;
    }
};

} // namespace

void hideSelectionsWithoutFocus()
{
    installApplicationFilterOnce<SelectionHider>();
}

void keepSelectionVisible(QWidget *field)
{
    field->setProperty(kKeepsSelectionProperty, true);
    QPalette palette = field->palette();
    // The Active colours are copied into the Inactive group, so the selection looks the same after
    // the focus leaves. The Disabled group is left as it is.
    for (auto role : { QPalette::Highlight, QPalette::HighlightedText })
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    field->setPalette(palette);
}

struct NoSelectionOrCaret::Saved {
    struct Field {
        QPointer<QWidget> widget;
        QPalette palette;
    };
    QVector<Field> fields;
    QPointer<QWidget> readOnlyFocus;
};

NoSelectionOrCaret::NoSelectionOrCaret(QWidget *window)
    : m_saved(std::make_unique<Saved>())
{
    // findChildren searches the whole tree, so fields on nested pages are covered as well.
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!isTextField(child))
            continue;
        // Each palette is saved before it is changed, so the destructor restores each field's own
        // colours, including a kept selection's.
        m_saved->fields.append({ child, child->palette() });
        paintSelectionAsText(child);
    }
    // Only the focused field can show a caret; read-only fields draw none.
    QWidget *focus = window->focusWidget();
    // Only an editable focus widget is made read-only and recorded, so the destructor never
    // unlocks a field that was already read-only.
    if (auto *line = qobject_cast<QLineEdit *>(focus); line && !line->isReadOnly()) {
        line->setReadOnly(true);
        m_saved->readOnlyFocus = line;
    } else if (auto *text = qobject_cast<QTextEdit *>(focus); text && !text->isReadOnly()) {
        text->setReadOnly(true);
        m_saved->readOnlyFocus = text;
    }
}

NoSelectionOrCaret::~NoSelectionOrCaret()
{
    // Both pointers are QPointers: a field deleted in the meantime reads as null and is skipped.
    if (auto *line = qobject_cast<QLineEdit *>(m_saved->readOnlyFocus.data()))
        line->setReadOnly(false);
    else if (auto *text = qobject_cast<QTextEdit *>(m_saved->readOnlyFocus.data()))
        text->setReadOnly(false);
    for (const Saved::Field &field : m_saved->fields)
        if (field.widget)
            field.widget->setPalette(field.palette);
}

} // namespace quillane
