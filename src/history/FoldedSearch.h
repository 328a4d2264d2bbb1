#pragma once

#include <QString>

namespace quillane {

// A text looked for in many others, case ignored as Qt::CaseInsensitive
// ignores it (Unicode case folding). The text is folded once, not again for
// every text searched, and plain ASCII folds without a table look-up: a
// search runs over every transaction on each keystroke.
class FoldedSearch {
public:
    explicit FoldedSearch(QStringView text);

    bool isEmpty() const { return m_folded.isEmpty(); }
    // Whether the text occurs in `text`; an empty search is in every text.
    bool isIn(QStringView text) const;

private:
    QString m_folded;
};

} // namespace quillane
