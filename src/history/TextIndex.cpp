#include "history/TextIndex.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace quillane {

TextIndex::TextIndex(int textsPerItem)
    : m_textsPerItem(std::max(1, textsPerItem))
{
}

void TextIndex::clear()
{
    m_bytes.clear();
    m_textStart.assign(1, 0);
}

void TextIndex::reserve(qsizetype items, qsizetype bytes)
{
    m_bytes.reserve(bytes);
    m_textStart.reserve(size_t(items * m_textsPerItem) + 1);
}

void TextIndex::addText(const char *folded, qsizetype size)
{
    m_bytes.append(folded, size);
    m_textStart.push_back(m_bytes.size());
}

QVector<int> TextIndex::find(const QByteArray &folded) const
{
    QVector<int> items;
    if (folded.isEmpty()) {
        items.resize(itemCount());
        std::iota(items.begin(), items.end(), 0);
        return items;
    }
    const char *bytes = m_bytes.constData();
    const size_t size = size_t(m_bytes.size());
    const size_t length = size_t(folded.size());
    size_t from = 0;
    size_t text = 0;
    const size_t textCount = m_textStart.size() - 1;
    while (from + length <= size) {
        const void *hit = memmem(bytes + from, size - from, folded.constData(), length);
        if (!hit)
            break;
        const size_t at = size_t(static_cast<const char *>(hit) - bytes);
        // The text the match starts in: the last one starting at or before
        // it. Matches come in order and mostly close together: step forward
        // in growing strides, then search the last stride.
        size_t stride = 1;
        while (text + stride < textCount && m_textStart[text + stride] <= qsizetype(at)) {
            text += stride;
            stride *= 2;
        }
        const size_t last = std::min(text + stride, textCount);
        text = size_t(std::upper_bound(m_textStart.begin() + qsizetype(text), m_textStart.begin() + qsizetype(last),
                                       qsizetype(at))
                      - m_textStart.begin())
            - 1;
        const size_t end = size_t(m_textStart[text + 1]);
        if (at + length <= end) {
            const int item = int(text / size_t(m_textsPerItem));
            items.append(item);
            // The item is found: go on from its next one.
            text = size_t(item + 1) * size_t(m_textsPerItem);
        } else {
            // Across the end of a text: a later start in this text ends past it too.
            ++text;
        }
        if (text >= textCount)
            break;
        from = size_t(m_textStart[text]);
    }
    return items;
}

bool TextIndex::itemHolds(int item, const QByteArray &folded) const
{
    const size_t length = size_t(folded.size());
    for (int text = item * m_textsPerItem; text < (item + 1) * m_textsPerItem; ++text) {
        const qsizetype start = m_textStart[size_t(text)];
        const size_t size = size_t(m_textStart[size_t(text) + 1] - start);
        if (size >= length && memmem(m_bytes.constData() + start, size, folded.constData(), length))
            return true;
    }
    return false;
}

QVector<int> TextIndex::findAmong(const QByteArray &folded, const QVector<int> &items) const
{
    if (folded.isEmpty())
        return items;
    QVector<int> found;
    for (int item : items) {
        if (itemHolds(item, folded))
            found.append(item);
    }
    return found;
}

} // namespace quillane
