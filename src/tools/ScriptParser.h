#pragma once

#include "tools/ScriptProgram.h"
#include "tools/ScriptTokenizer.h"

#include <QStringView>

namespace quillane {

// Compiles one expression (or the assignment "name = expression") with the
// engine's precedence. Throws a ScriptException for a syntax error, or when
// parentheses and calls nest deeper than kMaxNesting.
class ScriptParser {
public:
    static constexpr int kMaxNesting = 200;

    static ScriptProgram parseExpression(QStringView text);
    // The target's name goes to `target`; the program computes the value.
    static ScriptProgram parseAssignment(QStringView text, QString *target);

private:
    explicit ScriptParser(QStringView text);

    void advance();
    void skipNewlines();
    void expectEnd();
    void parseExpression(int minimumLevel);
    void parseOperand();
    void parsePrimary();
    void parseCall(const QString &name);
    void enterNesting();
    void append(ScriptInstruction::Code code, int index = 0, int arguments = 0);
    void appendBinary(ScriptOperator op);
    int addName(const QString &name);

    ScriptTokenizer m_tokens;
    ScriptToken m_current;
    ScriptProgram m_program;
    int m_nesting = 0;
};

} // namespace quillane
