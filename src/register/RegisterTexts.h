#pragma once

#include <QString>

namespace quillane {

// The texts of the register page's fields Text1..Text225, as the page's rules
// see them: the window implements it over its widgets, tests and benchmarks
// over plain strings.
class RegisterTexts {
public:
    virtual ~RegisterTexts() = default;

    virtual QString text(int field) const = 0;
    virtual void setText(int field, const QString &text) = 0;
    // Replaces a field's text as if the user had typed it, so the field's own
    // undo brings back what was there. Where there is no such history, a set.
    virtual void enterText(int field, const QString &text) { setText(field, text); }
};

} // namespace quillane
