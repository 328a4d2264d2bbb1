#pragma once

#include <QByteArray>
#include <QVector>

#include <vector>

namespace quillane {

// The folded texts of numbered items (a transaction's description and check
// number, say), held end to end in one buffer so that one byte search runs
// over all of them; a match never spans two texts. Items are numbered from 0
// and added in order, each with the same number of texts.
class TextIndex {
public:
    explicit TextIndex(int textsPerItem = 1);

    void clear();
    void reserve(qsizetype items, qsizetype bytes);
    // Adds an already folded text: the texts of item 0 first, then item 1's...
    void addText(const char *folded, qsizetype size);
    void addText(const QByteArray &folded) { addText(folded.constData(), folded.size()); }

    int itemCount() const { return int(m_textStart.size() - 1) / m_textsPerItem; }
    qsizetype byteCount() const { return m_bytes.size(); }

    // The items, ascending, one of whose texts holds `folded` (every item for
    // an empty one).
    QVector<int> find(const QByteArray &folded) const;
    // The same among `items` (ascending) alone: a longer search finds only
    // items a shorter one within it found.
    QVector<int> findAmong(const QByteArray &folded, const QVector<int> &items) const;

private:
    bool itemHolds(int item, const QByteArray &folded) const;

    int m_textsPerItem;
    QByteArray m_bytes;
    std::vector<qsizetype> m_textStart{0}; // one more than there are texts: the end of the last
};

} // namespace quillane
