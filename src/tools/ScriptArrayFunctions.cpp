/*
 * Built-in array functions for scripts: Array, LBound, UBound, Split, Join and Filter, all over
 * one-dimensional, zero-based arrays. Each function reads its arguments through the shared
 * helpers, so left-out optional arguments take their defaults and bad ones throw script errors.
 * arrayFunctions returns them all as one table.
 */
#include "tools/ScriptArguments.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptError.h"
#include "tools/ScriptFunctionTables.h"

#include <vector>

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

const std::vector<V> &arrayArgument(const V &v)
{
    // Any non-array, including Empty or Null, throws Type mismatch.
    if (!v.is(T::Array))
        throwScriptError(ScriptErrors::TypeMismatch);
    return v.items();
}

V fArray(const V *a, int n, ScriptHost &)
{
    // Copies the arguments in order, so Array() gives an empty array and Array(1, "a") gives two
    // items.
    return V::array(std::vector<V>(a, a + n));
}

// Arrays here have one dimension, numbered from 0.
V bound(const V *a, int n, bool upper)
{
    const std::vector<V> &items = arrayArgument(a[0]);
    // Only dimension 1 exists, and leaving the dimension out means 1.
    if (optionalWhole(a, n, 1, 1) != 1)
        throwScriptError(ScriptErrors::SubscriptOutOfRange);
    // An empty array gives UBound -1 and LBound 0.
    return longResult(upper ? double(items.size()) - 1 : 0);
}

V fUBound(const V *a, int n, ScriptHost &)
{
    return bound(a, n, true);
}

V fLBound(const V *a, int n, ScriptHost &)
{
    return bound(a, n, false);
}

// An item costs about as much memory as a text of this many characters, so
// the text limit also bounds the pieces of a split.
constexpr qsizetype kItemWeight = 32;

// Split(s[, delimiter[, limit[, compare]]]): at most `limit` pieces, -1 for all.
V fSplit(const V *a, int n, ScriptHost &)
{
    const QString s = textArgument(a[0]);
    const QString delimiter = givenArgument(a, n, 1) ? textArgument(a[1]) : QStringLiteral(" ");
    const std::int32_t limit = optionalWhole(a, n, 2, -1);
    requireArgument(limit >= -1);
    const Qt::CaseSensitivity cs = compareArgument(a, n, 3);
    std::vector<V> pieces;
    // Empty text or a limit of 0 gives an empty array, not an array holding one empty piece.
    if (s.isEmpty() || limit == 0)
        return V::array(pieces);
    qsizetype from = 0;
    // An empty delimiter skips the loop, so the whole text becomes one piece. The limit stops
    // cutting at limit - 1 pieces, and the rest goes whole into the last piece: Split("a,b,c",
    // ",", 2) gives "a" and "b,c".
    while (!delimiter.isEmpty() && (limit == -1 || std::int32_t(pieces.size()) < limit - 1)) {
        const qsizetype at = s.indexOf(delimiter, from, cs);
        if (at < 0)
            break;
        pieces.push_back(V::string(s.mid(from, at - from)));
        // Charges each piece 32 characters against the text limit, so a huge split throws Out of
        // memory before its vector grows without bound.
        requireTextLength(qsizetype(pieces.size()) * kItemWeight);
        from = at + delimiter.size();
    }
    // The text after the last cut always ends the array, so a trailing delimiter yields a final
    // empty piece.
    pieces.push_back(V::string(s.mid(from)));
    return V::array(std::move(pieces));
}

V fJoin(const V *a, int n, ScriptHost &)
{
    const std::vector<V> &items = arrayArgument(a[0]);
    const QString delimiter = givenArgument(a, n, 1) ? textArgument(a[1]) : QStringLiteral(" ");
    QString out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += delimiter;
        out += textArgument(items[i]);
        // The length is checked after each item, so an oversized result throws before more text is
        // appended.
        requireTextLength(out.size());
    }
    return V::string(out);
}

// Filter(a, s[, include[, compare]]): the items that hold s, or those that do not.
V fFilter(const V *a, int n, ScriptHost &)
{
    const std::vector<V> &items = arrayArgument(a[0]);
    const QString find = textArgument(a[1]);
    const bool include = optionalFlag(a, n, 2, true);
    const Qt::CaseSensitivity cs = compareArgument(a, n, 3);
    std::vector<V> kept;
    for (const V &item : items) {
        // Each item is read as text, so a Null item throws and kept numbers come back as strings.
        const QString text = textArgument(item);
        if (text.contains(find, cs) == include)
            kept.push_back(V::string(text));
    }
    return V::array(std::move(kept));
}

// The two counts match the argument positions each function reads, from a[0] up to its last
// optional argument. For example, Split reads a[0] through a[3].
constexpr ScriptFunction kFunctions[] = {
    { "Array", 0, 1 << 30, fArray },
    { "Filter", 2, 4, fFilter },
    { "Join", 1, 2, fJoin },
    { "LBound", 1, 2, fLBound },
    { "Split", 1, 4, fSplit },
    { "UBound", 1, 2, fUBound },
};

} // namespace

ScriptFunctionTable arrayFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
