/*
 * Implements the engine's text built-ins and hands them out through textFunctions as a table of
 * names, argument-count ranges and handlers. Each handler gets the argument array a and its count
 * n. Optional arguments are read through givenArgument, optionalWhole and compareArgument, and
 * failed checks throw through requireArgument or requireTextLength. Several handlers check their
 * numeric arguments before passing a Null text through, so a bad length is reported even when the
 * text is Null. Positions are 1-based as scripts see them and are turned into QString's 0-based
 * indexes inside.
 */
#include "tools/ScriptArguments.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptFunctionTables.h"

#include <algorithm>

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

// Lengths and positions: whole numbers, Null is an error.
std::int32_t count(const V &v)
{
    const std::int32_t n = wholeArgument(v);
    requireArgument(n >= 0);
    return n;
}

V fLeft(const V *a, int, ScriptHost &)
{
    const std::int32_t n = count(a[1]);
    // A count past the end takes the whole text: Left("abc", 5) is "abc".
    return a[0].is(T::Null) ? a[0] : V::string(textArgument(a[0]).left(n));
}

V fRight(const V *a, int, ScriptHost &)
{
    const std::int32_t n = count(a[1]);
    return a[0].is(T::Null) ? a[0] : V::string(textArgument(a[0]).right(n));
}

V fMid(const V *a, int n, ScriptHost &)
{
    const std::int32_t start = wholeArgument(a[1]);
    requireArgument(start >= 1);
    // An omitted length is -1, which QString::mid takes as the rest of the text: Mid("hello", 2)
    // is "ello" and Mid("hello", 2, 3) is "ell".
    const std::int32_t length = givenArgument(a, n, 2) ? count(a[2]) : -1;
    if (a[0].is(T::Null))
        return a[0];
    const QString s = textArgument(a[0]);
    // A start past the end gives an empty string rather than an error: Mid("abc", 4) is "".
    return V::string(start > s.size() ? QString() : s.mid(start - 1, length));
}

V fLen(const V *a, int, ScriptHost &)
{
    return a[0].is(T::Null) ? a[0] : longResult(double(textArgument(a[0]).size()));
}

V fLenB(const V *a, int, ScriptHost &)
{
    // Two bytes per UTF-16 unit, so LenB("ab") is 4.
    return a[0].is(T::Null) ? a[0] : longResult(2.0 * textArgument(a[0]).size());
}

// InStr([start,] s1, s2[, compare]): the 1-based place of s2 in s1, or 0.
V fInStr(const V *a, int n, ScriptHost &)
{
    // With three or more arguments the first one is the start; with two, the start lookup is given
    // a count of 0 and the start is 1.
    const bool hasStart = n > 2;
    const std::int32_t start = givenArgument(a, hasStart ? n : 0, 0) ? wholeArgument(a[0]) : 1;
    requireArgument(start >= 1);
    const V &haystack = a[hasStart ? 1 : 0];
    const V &needle = a[hasStart ? 2 : 1];
    const Qt::CaseSensitivity cs = compareArgument(a, n, 3);
    if (haystack.is(T::Null) || needle.is(T::Null))
        return V::null();
    const QString s = textArgument(haystack);
    const QString find = textArgument(needle);
    // An empty haystack, or a start past its end, finds nothing even for an empty needle;
    // otherwise an empty needle is found at start.
    if (s.isEmpty() || start > s.size())
        return longResult(0);
    if (find.isEmpty())
        return longResult(start);
    // indexOf's -1 becomes 0: InStr(3, "abcabc", "bc") searches from index 2, finds 4 and returns
    // 5.
    return longResult(double(s.indexOf(find, start - 1, cs) + 1));
}

// InStrRev(s1, s2[, start[, compare]]): searching backwards from start.
V fInStrRev(const V *a, int n, ScriptHost &)
{
    // -1 stands for the end of the text and is the only value below 1 that is accepted.
    const std::int32_t start = optionalWhole(a, n, 2, -1);
    requireArgument(start >= 1 || start == -1);
    const Qt::CaseSensitivity cs = compareArgument(a, n, 3);
    if (a[0].is(T::Null) || a[1].is(T::Null))
        return V::null();
    const QString s = textArgument(a[0]);
    const QString find = textArgument(a[1]);
    const qsizetype end = start == -1 ? s.size() : start;
    if (end > s.size())
        return longResult(0);
    if (find.isEmpty())
        return longResult(double(end));
    // A match must end by position end: InStrRev("abcabc", "bc", 4) searches back from index 2,
    // finds 1 and returns 2; a needle longer than end gives 0.
    const qsizetype from = end - find.size();
    return longResult(from < 0 ? 0 : double(s.lastIndexOf(find, from, cs) + 1));
}

V mapText(const V &v, QString (*map)(const QString &))
{
    // Null comes back unchanged; anything else is turned into text and mapped.
    return v.is(T::Null) ? v : V::string(map(textArgument(v)));
}

QString lower(const QString &s)
{
    return s.toLower();
}

QString upper(const QString &s)
{
    return s.toUpper();
}

// The trims take spaces only, not tabs or line breaks.
QString trimLeft(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString trimRight(const QString &s)
{
    qsizetype i = s.size();
    while (i > 0 && s[i - 1] == u' ')
        --i;
    return s.left(i);
}

QString trimBoth(const QString &s)
{
    return trimLeft(trimRight(s));
}

QString reversed(QString s)
{
    // The parameter is taken by value, so the reversal works on the function's own string.
    std::reverse(s.begin(), s.end());
    return s;
}

V fLCase(const V *a, int, ScriptHost &)
{
    return mapText(a[0], lower);
}

V fUCase(const V *a, int, ScriptHost &)
{
    return mapText(a[0], upper);
}

V fTrim(const V *a, int, ScriptHost &)
{
    return mapText(a[0], trimBoth);
}

V fLTrim(const V *a, int, ScriptHost &)
{
    return mapText(a[0], trimLeft);
}

V fRTrim(const V *a, int, ScriptHost &)
{
    return mapText(a[0], trimRight);
}

V fStrReverse(const V *a, int, ScriptHost &)
{
    return V::string(reversed(textArgument(a[0])));
}

V fSpace(const V *a, int, ScriptHost &)
{
    const std::int32_t n = count(a[0]);
    // The length is checked before the n spaces are built.
    requireTextLength(n);
    return V::string(QString(n, u' '));
}

// String(n, c): c's first character, or the character with code c.
V fString(const V *a, int, ScriptHost &)
{
    // Null in either argument gives Null before the count is checked.
    if (anyNull(a, 2))
        return V::null();
    const std::int32_t n = count(a[0]);
    QChar c;
    if (a[1].is(T::String)) {
        requireArgument(!a[1].text().isEmpty());
        c = a[1].text().at(0);
    } else {
        const std::int32_t code = wholeArgument(a[1]);
        requireArgument(code >= 0);
        // Only the code's low byte counts: String(3, 321) repeats code 65, giving "AAA".
        c = QChar(char16_t(code % 256));
    }
    requireTextLength(n);
    return V::string(QString(n, c));
}

V fStrComp(const V *a, int n, ScriptHost &)
{
    // The compare mode is read before the Null test, so a bad mode is an error even when the text
    // is Null.
    const Qt::CaseSensitivity cs = compareArgument(a, n, 2);
    if (anyNull(a, 2))
        return V::null();
    const int order = textArgument(a[0]).compare(textArgument(a[1]), cs);
    // QString::compare's result is reduced to its sign, -1, 0 or 1.
    return integerResult(order < 0 ? -1 : order > 0 ? 1 : 0);
}

// Replace(s, find, with[, start[, count[, compare]]]): the result begins at start.
V fReplace(const V *a, int n, ScriptHost &)
{
    const QString s = textArgument(a[0]);
    const QString find = textArgument(a[1]);
    const QString with = textArgument(a[2]);
    const std::int32_t start = optionalWhole(a, n, 3, 1);
    const std::int32_t limit = optionalWhole(a, n, 4, -1);
    requireArgument(start >= 1 && limit >= -1);
    const Qt::CaseSensitivity cs = compareArgument(a, n, 5);
    // Text before start is dropped: Replace("abcabc", "b", "x", 3) searches "cabc" and returns
    // "caxc".
    const QString rest = start > s.size() ? QString() : s.mid(start - 1);
    if (find.isEmpty())
        return V::string(rest);
    QString out;
    qsizetype from = 0;
    // A limit of -1 replaces every match; 0 replaces none.
    for (std::int32_t done = 0; limit == -1 || done < limit; ++done) {
        const qsizetype at = rest.indexOf(find, from, cs);
        if (at < 0)
            break;
        out += QStringView(rest).mid(from, at - from);
        out += with;
        // The length is checked after each replacement, not only at the end.
        requireTextLength(out.size());
        // The search resumes after the match, so matches never overlap and the inserted text is
        // never searched: Replace("aaa", "aa", "x") is "xa".
        from = at + find.size();
    }
    out += QStringView(rest).mid(from);
    return V::string(out);
}

// Each row gives the name, the fewest and the most arguments, and the handler.
constexpr ScriptFunction kFunctions[] = {
    { "InStr", 2, 4, fInStr, 3 },
    { "InStrRev", 2, 4, fInStrRev },
    { "LCase", 1, 1, fLCase },
    { "Left", 2, 2, fLeft },
    { "Len", 1, 1, fLen },
    { "LenB", 1, 1, fLenB },
    { "LTrim", 1, 1, fLTrim },
    { "Mid", 2, 3, fMid },
    { "Replace", 3, 6, fReplace },
    { "Right", 2, 2, fRight },
    { "RTrim", 1, 1, fRTrim },
    { "Space", 1, 1, fSpace },
    { "StrComp", 2, 3, fStrComp },
    { "String", 2, 2, fString },
    { "StrReverse", 1, 1, fStrReverse },
    { "Trim", 1, 1, fTrim },
    { "UCase", 1, 1, fUCase },
};

} // namespace

ScriptFunctionTable textFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
