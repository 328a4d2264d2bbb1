#pragma once

#include "history/FoldedText.h"

#include <QByteArray>
#include <QString>

namespace quillane {

// A text looked for in many others, case ignored as Qt::CaseInsensitive
// ignores it (Unicode case folding). The text is folded once, not again for
// every text searched.
class FoldedSearch {
public:
    explicit FoldedSearch(QStringView text, AccentFolding accents = AccentFolding::Kept);

    bool isEmpty() const { return m_folded.isEmpty(); }
    // Whether the text occurs in `text`; an empty search is in every text.
    bool isIn(QStringView text) const;

private:
    QByteArray m_folded;
    AccentFolding m_accents;
};

} // namespace quillane
