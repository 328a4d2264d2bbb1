/*
 * Folds the search text once at construction and folds each searched text with the same accent
 * setting.
 */
#include "history/FoldedSearch.h"

namespace quillane {

FoldedSearch::FoldedSearch(QStringView text, AccentFolding accents)
    : m_folded(foldedText(text, accents))
    , m_accents(accents)
{
}

bool FoldedSearch::isIn(QStringView text) const
{
    if (m_folded.isEmpty())
        return true;
    return foldedText(text, m_accents).contains(m_folded);
}

} // namespace quillane
