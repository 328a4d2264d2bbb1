/*
 * Holds the calculator's logic apart from the window. evaluate stores X in the member engine and
 * then has that engine evaluate the expression. The static helpers translate key captions and work
 * out what BS and Del remove, as an Edit that the window applies to its own text.
 */
#include "tools/Calculator.h"

#include "common/NumberText.h"

namespace quillane {
namespace {

// Only blanks: a line break at either end stays part of the expression.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

const QString &Calculator::invalidExpressionText()
{
    static const QString text = QStringLiteral(" Invalid Expression!");
    return text;
}

Calculator::Evaluation Calculator::evaluate(const QString &xValueText, const QString &expression)
{
    Evaluation e;
    e.resultText = invalidExpressionText();
    // An X value text with no leading number fails with the Overflow description, before the
    // engine is used at all.
    const std::optional<double> x = readLeadingNumber(xValueText);
    if (!x) {
        e.message = ScriptError::fromNumber(ScriptErrors::Overflow).description;
        return e;
    }
    // X is assigned as a statement run by the engine, so the variable lives in the engine's state
    // and the expression evaluated next can use it.
    if (!m_engine.execute(QStringLiteral("X=") + *numberText(*x))) {
        e.message = m_engine.lastError().description;
        return e;
    }
    const std::optional<double> value = m_engine.evaluateNumber(trimBlanks(expression));
    if (!value) {
        e.message = m_engine.lastError().description;
        return e;
    }
    e.ok = true;
    e.resultText = *numberText(*value); // the engine never yields inf or NaN
    return e;
}

QString Calculator::keyInsertion(const QString &caption)
{
    if (caption == QLatin1String("%"))
        return QStringLiteral(" mod ");
    if (caption == QLatin1String("x")) // case matters: "X" is the variable
        return QStringLiteral("*");
    return caption;
}

QString Calculator::keySpokenName(const QString &caption)
{
    // Spoken by what the key inserts, so "x" and "%" say "times" and "mod".
    struct Word {
        const char *insertion;
        const char *word;
    };
    static constexpr Word kWords[] = {
        { "+", "plus" },
        { "-", "minus" },
        { "*", "times" },
        { "/", "divided by" },
        { "\\", "integer divided by" },
        { " mod ", "mod" },
        { "^", "to the power of" },
        { "(", "opening parenthesis" },
        { ")", "closing parenthesis" },
        { ".", "decimal point" },
        { "X", "the variable X" },
    };
    const QString insertion = keyInsertion(caption);
    QString word = insertion;
    for (const Word &w : kWords)
        if (insertion == QLatin1String(w.insertion))
            word = QLatin1String(w.word);
    return QStringLiteral("Insert ") + word;
}

std::optional<Calculator::Edit> Calculator::backspace(int textLength, int start, int length)
{
    if (start <= 0 || start > textLength)
        return std::nullopt;
    // Example: in "12+3" with "+" selected (start 2, length 1), BS removes the "2" at index 1 and
    // not the selection. With "2+" selected (start 1, length 2) it removes both characters and
    // leaves the caret at 1.
    if (length < 2) // the character before the caret, even with one selected
        return Edit { start - 1, 1, start - 1 };
    return Edit { start, length, start };
}

std::optional<Calculator::Edit> Calculator::deleteKey(int textLength, int start, int length)
{
    // In an empty text, or with the caret at the end, Del deletes nothing. Otherwise a caret or a
    // one-character selection removes the character at start, so start 3 in "12+3" removes the
    // "3".
    if (textLength == 0 || start < 0 || start >= textLength)
        return std::nullopt;
    if (length < 2)
        return Edit { start, 1, start };
    return Edit { start, length, start };
}

} // namespace quillane
