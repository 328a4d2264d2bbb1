#pragma once

#include "common/MarkTints.h"
#include "register/RegisterFieldMarks.h"

#include <QColor>
#include <QHash>

namespace quillane {

class frmCheck2;

// Shows the recalculation's marks on the page: an unreadable field gets a
// red tint, an unusual one a yellow tint, and each a tooltip saying why.
// Unmarked fields get their own background back.
class RegisterFieldTints {
public:
    static inline const QColor kUnreadableTint = QColor::fromRgb(marktint::kUnreadable);
    static inline const QColor kUnusualTint = QColor::fromRgb(marktint::kUnusual);

    explicit RegisterFieldTints(frmCheck2 &page)
        : m_page(page)
    {
    }

    void show(const FieldMarks &marks);

private:
    void mark(int field, const FieldMark &mark);
    void unmark(int field);

    frmCheck2 &m_page;
    FieldMarks m_shown;
    QHash<int, QColor> m_ownBackground; // of the fields now tinted
};

} // namespace quillane
