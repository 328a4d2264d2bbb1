/*
 * Built-in character functions. Chr and Asc translate through the Western code page, while ChrW
 * and AscW use 16-bit code units. AscB takes the low byte. Escape and Unescape convert text to and
 * from %XX and %uXXXX sequences. One 32-entry table serves both directions, read by fromCodePage
 * and by toCodePage.
 */
#include "tools/ScriptArguments.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptFunctionTables.h"

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

// Character codes 128-159 of the Western code page (1252); the others are
// Latin-1. Unused codes keep their own value.
constexpr char16_t kCodePage1252[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

QChar fromCodePage(int code)
{
    // Only codes 128-159 go through the table; every other code is taken as the same 16-bit
    // character.
    return QChar(code >= 128 && code < 160 ? kCodePage1252[code - 128] : char16_t(code));
}

// A character outside the code page becomes "?", as Windows converts it.
int toCodePage(QChar c)
{
    if (c.unicode() < 128 || (c.unicode() >= 160 && c.unicode() < 256))
        return c.unicode();
    // A linear search of the 32 table entries maps a character back to its code.
    for (int i = 0; i < 32; ++i) {
        if (kCodePage1252[i] == c.unicode())
            return 128 + i;
    }
    return '?';
}

QChar firstCharacter(const V &v)
{
    const QString s = textArgument(v);
    // An empty string throws Invalid procedure call, since it has no first character.
    requireArgument(!s.isEmpty());
    return s.at(0);
}

V fChr(const V *a, int, ScriptHost &)
{
    const std::int32_t code = wholeArgument(a[0]);
    requireArgument(code >= 0 && code <= 255);
    return V::string(QString(fromCodePage(code)));
}

V fChrW(const V *a, int, ScriptHost &)
{
    const std::int32_t code = wholeArgument(a[0]);
    requireArgument(code >= -32768 && code <= 65535);
    // Negative codes wrap by 65536, so ChrW(-1) gives the same character as ChrW(65535).
    return V::string(QString(QChar(char16_t(code < 0 ? code + 65536 : code))));
}

V fAsc(const V *a, int, ScriptHost &)
{
    return integerResult(toCodePage(firstCharacter(a[0])));
}

V fAscB(const V *a, int, ScriptHost &)
{
    // Keeps only the low 8 bits of the UTF-16 code unit, whatever the code page says.
    return integerResult(firstCharacter(a[0]).unicode() & 0xFF);
}

// AscW is signed: ChrW(65535) gives -1.
V fAscW(const V *a, int, ScriptHost &)
{
    const int code = firstCharacter(a[0]).unicode();
    return integerResult(code > 32767 ? code - 65536 : code);
}

bool keptByEscape(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || QStringView(u"@*_+-./").contains(c);
}

// Returns upper-case hex, zero-padded to width: code 10 at width 2 gives "0A".
QString hexDigits(int code, int width)
{
    return QStringLiteral("%1").arg(code, width, 16, QLatin1Char('0')).toUpper();
}

// %XX for Latin-1 characters, %uXXXX beyond.
V fEscape(const V *a, int, ScriptHost &)
{
    // Null passes through as Null instead of raising Invalid use of Null.
    if (a[0].is(T::Null))
        return a[0];
    QString out;
    for (const QChar c : textArgument(a[0])) {
        if (keptByEscape(c))
            out += c;
        else if (c.unicode() < 256)
            out += QLatin1Char('%') + hexDigits(c.unicode(), 2);
        else
            out += QLatin1String("%u") + hexDigits(c.unicode(), 4);
        // One character can grow to six, so the length is checked as the output grows.
        requireTextLength(out.size());
    }
    return V::string(out);
}

int hexValue(QStringView digits)
{
    bool ok = false;
    const int v = digits.toInt(&ok, 16);
    // toInt accepts a leading sign, so "%+F" would otherwise decode. Signs are refused and give
    // -1.
    return ok && !digits.contains(u'+') && !digits.contains(u'-') ? v : -1;
}

V fUnescape(const V *a, int, ScriptHost &)
{
    if (a[0].is(T::Null))
        return a[0];
    const QString s = textArgument(a[0]);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'%') {
            const bool wide = i + 1 < s.size() && s[i + 1] == u'u';
            const qsizetype width = wide ? 4 : 2;
            const qsizetype from = i + (wide ? 2 : 1);
            // If too few characters remain or a digit is bad, code stays -1 and the % is copied
            // literally. A %u without four hex digits is not retried as %XX.
            const int code = from + width <= s.size() ? hexValue(QStringView(s).mid(from, width)) : -1;
            if (code >= 0) {
                out += QChar(char16_t(code));
                // Points at the last digit, so the loop's ++i moves past the whole sequence.
                i = from + width - 1;
                continue;
            }
        }
        out += s[i];
    }
    return V::string(out);
}

constexpr ScriptFunction kFunctions[] = {
    { "Asc", 1, 1, fAsc },
    { "AscB", 1, 1, fAscB },
    { "AscW", 1, 1, fAscW },
    { "Chr", 1, 1, fChr },
    { "ChrW", 1, 1, fChrW },
    { "Escape", 1, 1, fEscape },
    { "Unescape", 1, 1, fUnescape },
};

} // namespace

ScriptFunctionTable characterFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
