/*
 * Turns expression text into tokens one call at a time. next skips blanks, comments and line
 * continuations, then picks the number, radix, string, date or word reader from the first
 * character, and each reader moves m_pos past what it reads. Lookahead goes through peek and at,
 * which return a null character past the end, so the readers need no bounds checks of their own.
 * Literal tokens carry an already typed ScriptValue, and words become keywords, Reserved or Name.
 * Every token records the offset where it starts, which is also the offset its lexical errors
 * report.
 */
#include "tools/ScriptTokenizer.h"

#include "tools/ScriptConversions.h"
#include "tools/ScriptDateText.h"
#include "tools/ScriptError.h"

#include <charconv>
#include <string>

namespace quillane {
namespace {

using Kind = ScriptToken::Kind;

struct Keyword {
    const char *text;
    Kind kind;
};

// These are matched case-insensitively and before the statement words, so "NOT" is the Not
// keyword.
constexpr Keyword kKeywords[] = {
    { "mod", Kind::Mod },
    { "not", Kind::Not },
    { "and", Kind::And },
    { "or", Kind::Or },
    { "xor", Kind::Xor },
    { "eqv", Kind::Eqv },
    { "imp", Kind::Imp },
    { "is", Kind::Is },
    { "true", Kind::True },
    { "false", Kind::False },
    { "empty", Kind::Empty },
    { "null", Kind::Null },
    { "nothing", Kind::Nothing },
};

// Words that begin or shape statements; an expression may not use them.
constexpr const char *kStatementWords[] = {
    "call",
    "class",
    "const",
    "dim",
    "do",
    "each",
    "else",
    "elseif",
    "end",
    "erase",
    "exit",
    "for",
    "function",
    "goto",
    "if",
    "in",
    "let",
    "loop",
    "me",
    "new",
    "next",
    "on",
    "option",
    "preserve",
    "private",
    "public",
    "redim",
    "rem",
    "resume",
    "select",
    "set",
    "sub",
    "then",
    "to",
    "until",
    "wend",
    "while",
    "with",
};

// Only ASCII letters start a word; any other letter reaches the switch in next and throws
// InvalidCharacter.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

ScriptToken token(Kind kind, int position)
{
    ScriptToken t;
    t.kind = kind;
    t.position = position;
    return t;
}

ScriptToken literal(const ScriptValue &value, int position)
{
    ScriptToken t = token(Kind::Literal, position);
    t.value = value;
    return t;
}

} // namespace

ScriptTokenizer::ScriptTokenizer(QStringView text)
    : m_text(text)
{
}

QChar ScriptTokenizer::peek(int offset) const
{
    const qsizetype i = qsizetype(m_pos) + offset;
    // Past the end this is a null QChar, which matches none of the characters the readers look
    // for.
    return i < m_text.size() ? m_text[i] : QChar();
}

bool ScriptTokenizer::at(char c, int offset) const
{
    return peek(offset) == QLatin1Char(c);
}

void ScriptTokenizer::skipBlanks()
{
    for (;;) {
        if (at(' ') || at('\t')) {
            ++m_pos;
        } else if (at('\'')) {
            // A comment runs up to the line break but leaves it in place, so the break still comes
            // out as a Newline token.
            while (m_pos < m_text.size() && !at('\r') && !at('\n'))
                ++m_pos;
        } else if (at('_')) {
            // " _" at the end of a line joins the next line to this one.
            int p = 1;
            while (at(' ', p) || at('\t', p))
                ++p;
            // An underscore not followed by a line break stops the skipping, and next then throws
            // InvalidCharacter on it.
            if (!at('\r', p) && !at('\n', p))
                return;
            // Steps over the underscore, the blanks and the break, taking "\r\n" as one break.
            m_pos += p + (at('\r', p) && at('\n', p + 1) ? 2 : 1);
        } else {
            return;
        }
    }
}

ScriptToken ScriptTokenizer::next()
{
    skipBlanks();
    const int start = m_pos;
    if (m_pos >= m_text.size())
        return token(Kind::End, start);

    const QChar c = m_text[m_pos];
    // A point starts a number only before a digit: ".5" is a number, while in "a.b" the point is a
    // Dot.
    if (isDigit(c) || (c == u'.' && isDigit(peek(1))))
        return number(start);
    if (isAsciiLetter(c))
        return word(start);

    ++m_pos;
    switch (c.unicode()) {
    case '\r':
        // "\r\n" gives a single Newline token.
        if (at('\n'))
            ++m_pos;
        return token(Kind::Newline, start);
    case '\n':
        return token(Kind::Newline, start);
    case '"':
        return string(start);
    case '#':
        return date(start);
    case '&':
        // &H and &O start a radix literal only when a digit of that base follows; "&Hz" is an
        // Ampersand followed by the name "Hz".
        if (peek().toLower() == u'h' && radixDigit(peek(1), 16) >= 0)
            return radixNumber(start, 16);
        if (peek().toLower() == u'o' && radixDigit(peek(1), 8) >= 0)
            return radixNumber(start, 8);
        return token(Kind::Ampersand, start);
    case '+':
        return token(Kind::Plus, start);
    case '-':
        return token(Kind::Minus, start);
    case '*':
        return token(Kind::Star, start);
    case '/':
        return token(Kind::Slash, start);
    case '\\':
        return token(Kind::Backslash, start);
    case '^':
        return token(Kind::Caret, start);
    case '(':
        return token(Kind::LeftParen, start);
    case ')':
        return token(Kind::RightParen, start);
    case ',':
        return token(Kind::Comma, start);
    case ':':
        return token(Kind::Colon, start);
    case '.':
        return token(Kind::Dot, start);
    case '=':
        if (at('<') || at('>')) // "=<" and "=>" are accepted for "<=" and ">="
            return token(m_text[m_pos++] == u'<' ? Kind::LessEqual : Kind::GreaterEqual, start);
        return token(Kind::Equal, start);
    case '<':
        // m_text[m_pos++] reads the second character and consumes it, so both characters form one
        // token.
        if (at('>') || at('='))
            return token(m_text[m_pos++] == u'>' ? Kind::NotEqual : Kind::LessEqual, start);
        return token(Kind::Less, start);
    case '>':
        if (at('<') || at('=')) // "><" is "<>"
            return token(m_text[m_pos++] == u'<' ? Kind::NotEqual : Kind::GreaterEqual, start);
        return token(Kind::Greater, start);
    default:
        throwScriptError(ScriptErrors::InvalidCharacter, start);
    }
}

ScriptToken ScriptTokenizer::number(int start)
{
    std::string ascii;
    bool isWhole = true;
    // Digits are copied into an ASCII string for readNumericText.
    while (isDigit(peek()))
        ascii += char(m_text[m_pos++].unicode());
    if (at('.')) {
        isWhole = false;
        ascii += '.';
        ++m_pos;
        while (isDigit(peek()))
            ascii += char(m_text[m_pos++].unicode());
    }
    // An exponent needs digits; "1e" leaves the "e" to be read as a name.
    if (peek().toLower() == u'e') {
        int p = 1;
        if (at('+', p) || at('-', p))
            ++p;
        // The exponent is taken only when a digit follows "e" and its optional sign: "1e+" is the
        // number 1, then the name "e", then a plus.
        if (isDigit(peek(p))) {
            isWhole = false;
            ascii += 'e';
            // Copies the sign, if there is one, between "e" and the first digit.
            for (int i = 1; i < p; ++i)
                ascii += char(peek(i).unicode());
            m_pos += p;
            while (isDigit(peek()))
                ascii += char(m_text[m_pos++].unicode());
        }
    }
    const NumericText n = readNumericText(QString::fromLatin1(ascii.data(), int(ascii.size())));
    if (n.status != NumericText::Status::Number)
        throwScriptError(ScriptErrors::Overflow, start);
    // A point or an exponent makes a Double even when the value is whole: 2.0 and 1e2 are Doubles,
    // while 100 goes through wholeNumber.
    if (!isWhole)
        return literal(ScriptValue::number(ScriptType::Double, n.value), start);
    return literal(wholeNumber(n.value), start);
}

ScriptToken ScriptTokenizer::radixNumber(int start, int base)
{
    // next has already consumed the "&".
    ++m_pos; // the H or O
    std::uint64_t value = 0;
    bool tooWide = false;
    for (int d = radixDigit(peek(), base); d >= 0; d = radixDigit(peek(), base)) {
        value = value * base + d;
        // Past 32 bits the value is pinned, so more digits cannot wrap the 64-bit accumulator;
        // radixLiteralValue then decides, and an empty result is an Overflow error.
        tooWide |= value > 0xFFFFFFFFull;
        if (tooWide)
            value = 0xFFFFFFFFFull; // keep it wide without wrapping
        ++m_pos;
    }
    // A trailing "&" is consumed as the long suffix.
    const bool longSuffix = at('&');
    if (longSuffix)
        ++m_pos;
    const std::optional<std::int32_t> v = radixLiteralValue(value, longSuffix);
    if (!v)
        throwScriptError(ScriptErrors::Overflow, start);
    // Values in the 16-bit range become Integers and the rest Longs.
    const ScriptType type = *v >= -32768 && *v <= 32767 ? ScriptType::Integer : ScriptType::Long;
    return literal(ScriptValue::number(type, *v), start);
}

ScriptToken ScriptTokenizer::string(int start)
{
    QString text;
    for (;;) {
        // A line break or the end of the text before the closing quote is an error reported at the
        // opening quote.
        if (m_pos >= m_text.size() || at('\r') || at('\n'))
            throwScriptError(ScriptErrors::UnterminatedString, start);
        if (at('"')) {
            ++m_pos;
            // A doubled quote stands for one quote character: "a""b" reads as a"b.
            if (!at('"'))
                break;
        }
        text += m_text[m_pos++];
    }
    return literal(ScriptValue::string(text), start);
}

ScriptToken ScriptTokenizer::date(int start)
{
    const int contentStart = m_pos;
    // The date runs to the next "#" on the same line.
    while (m_pos < m_text.size() && !at('#') && !at('\r') && !at('\n'))
        ++m_pos;
    if (!at('#'))
        throwScriptError(ScriptErrors::SyntaxError, start);
    const std::optional<double> serial = parseDateText(m_text.mid(contentStart, m_pos - contentStart));
    // Steps past the closing "#" before the parse result is checked.
    ++m_pos;
    if (!serial)
        throwScriptError(ScriptErrors::SyntaxError, start);
    return literal(ScriptValue::number(ScriptType::Date, *serial), start);
}

ScriptToken ScriptTokenizer::word(int start)
{
    // After the first letter, digits and underscores also belong to the word.
    while (isAsciiLetter(peek()) || isDigit(peek()) || at('_'))
        ++m_pos;
    const QStringView text = m_text.mid(start, m_pos - start);
    for (const Keyword &k : kKeywords) {
        if (text.compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0)
            return token(k.kind, start);
    }
    for (const char *w : kStatementWords) {
        if (text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return token(Kind::Reserved, start);
    }
    ScriptToken t = token(Kind::Name, start);
    // The name keeps its spelling as written, while keyword and statement-word matches ignore
    // case.
    t.name = text.toString();
    return t;
}

} // namespace quillane
