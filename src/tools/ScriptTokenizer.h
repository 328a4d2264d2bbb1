#pragma once

#include "tools/ScriptValue.h"

#include <QString>
#include <QStringView>

namespace quillane {

struct ScriptToken {
    enum class Kind {
        End,
        Newline,
        Literal, // number, string or date; the value says which
        Name,
        Reserved, // a statement word, never part of an expression
        // keywords
        Mod,
        Not,
        And,
        Or,
        Xor,
        Eqv,
        Imp,
        Is,
        True,
        False,
        Empty,
        Null,
        Nothing,
        // punctuation
        Plus,
        Minus,
        Star,
        Slash,
        Backslash,
        Caret,
        Ampersand,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        LeftParen,
        RightParen,
        Comma,
        Colon,
        Dot,
    };

    Kind kind = Kind::End;
    int position = 0;
    QString name; // Name: as written
    ScriptValue value; // Literal
};

// Splits expression text into tokens on demand, so that errors surface in
// the order of the text. Blanks, tabs, comments and " _" line continuations
// are skipped; a line break is a token of its own.
class ScriptTokenizer {
public:
    explicit ScriptTokenizer(QStringView text);

    // The next token; throws a ScriptException on a lexical error.
    ScriptToken next();

private:
    void skipBlanks();
    ScriptToken number(int start);
    ScriptToken radixNumber(int start, int base);
    ScriptToken string(int start);
    ScriptToken date(int start);
    ScriptToken word(int start);
    bool at(char c, int offset = 0) const;
    QChar peek(int offset = 0) const;

    QStringView m_text;
    int m_pos = 0;
};

} // namespace quillane
