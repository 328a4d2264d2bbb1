/*
 * Compiles one expression, or a "name = expression" line, into postfix instructions by precedence
 * climbing over tokens pulled one at a time from the tokenizer. Each static entry point builds a
 * private parser whose constructor reads the first token into m_current. Every parse method
 * inspects that token and calls advance to consume it. Operands emit Push or Load, a call emits
 * its arguments and then Call, and each operator is appended after its operands. Constants and
 * names are appended without sharing, one slot per occurrence, and the instruction indexes point
 * at those slots.
 */
#include "tools/ScriptParser.h"

#include "tools/ScriptError.h"

#include <vector>

namespace quillane {
namespace {

using Kind = ScriptToken::Kind;

// Binding strength, tighter is higher; unary signs bind tighter than "^".
enum Level {
    NoOperator = 0,
    ImpLevel = 1,
    EqvLevel,
    XorLevel,
    OrLevel,
    AndLevel,
    NotLevel,
    CompareLevel,
    ConcatLevel,
    AddLevel,
    ModLevel,
    IntegerDivideLevel,
    MultiplyLevel,
    PowerLevel,
};

struct BinaryOperator {
    Kind kind;
    ScriptOperator op;
    Level level;
};

// binaryOperator searches this table front to back; a token kind missing from it, such as a comma
// or ")", ends the operator loop of parseExpression.
constexpr BinaryOperator kBinaryOperators[] = {
    { Kind::Caret, ScriptOperator::Power, PowerLevel },
    { Kind::Star, ScriptOperator::Multiply, MultiplyLevel },
    { Kind::Slash, ScriptOperator::Divide, MultiplyLevel },
    { Kind::Backslash, ScriptOperator::IntegerDivide, IntegerDivideLevel },
    { Kind::Mod, ScriptOperator::Modulo, ModLevel },
    { Kind::Plus, ScriptOperator::Add, AddLevel },
    { Kind::Minus, ScriptOperator::Subtract, AddLevel },
    { Kind::Ampersand, ScriptOperator::Concatenate, ConcatLevel },
    { Kind::Equal, ScriptOperator::Equal, CompareLevel },
    { Kind::NotEqual, ScriptOperator::NotEqual, CompareLevel },
    { Kind::Less, ScriptOperator::Less, CompareLevel },
    { Kind::Greater, ScriptOperator::Greater, CompareLevel },
    { Kind::LessEqual, ScriptOperator::LessEqual, CompareLevel },
    { Kind::GreaterEqual, ScriptOperator::GreaterEqual, CompareLevel },
    { Kind::Is, ScriptOperator::Is, CompareLevel },
    { Kind::And, ScriptOperator::And, AndLevel },
    { Kind::Or, ScriptOperator::Or, OrLevel },
    { Kind::Xor, ScriptOperator::Xor, XorLevel },
    { Kind::Eqv, ScriptOperator::Eqv, EqvLevel },
    { Kind::Imp, ScriptOperator::Imp, ImpLevel },
};

const BinaryOperator *binaryOperator(Kind kind)
{
    for (const BinaryOperator &b : kBinaryOperators) {
        if (b.kind == kind)
            return &b;
    }
    // Null tells parseExpression that the current token is not a binary operator, so the
    // expression ends there.
    return nullptr;
}

} // namespace

ScriptParser::ScriptParser(QStringView text)
    : m_tokens(text)
{
    // Primes m_current so every parse step starts with a token already read; a lexical error in
    // the first token throws from here.
    advance();
}

ScriptProgram ScriptParser::parseExpression(QStringView text)
{
    ScriptParser parser(text);
    // Leading line breaks are skipped, so an expression may begin on a later line.
    parser.skipNewlines();
    if (parser.m_current.kind == Kind::End) {
        // Nothing but blanks, line breaks or a comment: the value is Empty.
        parser.m_program.constants.push_back(ScriptValue());
        // Index 0 is right because this is the first constant of a fresh program.
        parser.append(ScriptInstruction::Code::Push, 0);
    } else {
        parser.parseExpression(ImpLevel);
        parser.expectEnd();
    }
    return std::move(parser.m_program);
}

ScriptProgram ScriptParser::parseAssignment(QStringView text, QString *target)
{
    ScriptParser parser(text);
    parser.skipNewlines();
    // The target must be a bare name: a statement word arrives as Reserved, and an indexed target
    // such as x(1) fails at the Equal check.
    if (parser.m_current.kind != Kind::Name)
        throwScriptError(ScriptErrors::SyntaxError, parser.m_current.position);
    *target = parser.m_current.name;
    parser.advance();
    if (parser.m_current.kind != Kind::Equal)
        throwScriptError(ScriptErrors::SyntaxError, parser.m_current.position);
    parser.advance();
    // The text after "=" is compiled as a full expression, so a = b = c stores whether b equals c.
    parser.parseExpression(ImpLevel);
    parser.expectEnd();
    return std::move(parser.m_program);
}

void ScriptParser::advance()
{
    m_current = m_tokens.next();
}

void ScriptParser::skipNewlines()
{
    while (m_current.kind == Kind::Newline)
        advance();
}

void ScriptParser::expectEnd()
{
    // Trailing line breaks are allowed; anything else left over, such as a colon or a second
    // expression, is an error at that token.
    skipNewlines();
    if (m_current.kind != Kind::End)
        throwScriptError(ScriptErrors::ExpectedEndOfStatement, m_current.position);
}

void ScriptParser::parseExpression(int minimumLevel)
{
    // Not is refused as the right operand of a comparison or any tighter operator: 1 = Not 2
    // parses its right side above NotLevel and throws, while 1 And Not 2 is accepted.
    if (m_current.kind == Kind::Not) {
        // "Not" stands below the comparisons: Not 1 = 2 is Not (1 = 2).
        if (minimumLevel > NotLevel)
            throwScriptError(ScriptErrors::SyntaxError, m_current.position);
        // Repeated Nots are counted rather than recursed; each emits one Not after the operand.
        int count = 0;
        while (m_current.kind == Kind::Not) {
            ++count;
            advance();
        }
        // The operand takes comparisons and tighter operators, then the loop below continues at
        // the caller's level: Not a And b is (Not a) And b.
        parseExpression(CompareLevel);
        for (int i = 0; i < count; ++i)
            append(ScriptInstruction::Code::Not);
    } else {
        parseOperand();
    }

    for (;;) {
        const BinaryOperator *b = binaryOperator(m_current.kind);
        if (!b || b->level < minimumLevel)
            return;
        advance();
        // An operator of equal level returns to this loop instead of the recursive call: 8 - 3 - 2
        // is (8 - 3) - 2, and 2 ^ 3 ^ 2 is 64.
        parseExpression(b->level + 1); // every level is left-associative
        appendBinary(b->op);
    }
}

void ScriptParser::parseOperand()
{
    // Signs are collected and applied right after the primary, before any "^": -2 ^ 2 is (-2) ^ 2,
    // which is 4.
    std::vector<bool> negations;
    while (m_current.kind == Kind::Plus || m_current.kind == Kind::Minus) {
        negations.push_back(m_current.kind == Kind::Minus);
        advance();
    }
    parsePrimary();
    // A plus sign emits nothing; each minus emits one Negate, so - - 5 negates twice.
    for (auto it = negations.rbegin(); it != negations.rend(); ++it) {
        if (*it)
            append(ScriptInstruction::Code::Negate);
    }
}

void ScriptParser::parsePrimary()
{
    // Each literal gets a new constant slot; the Push uses the last index, and then the token is
    // consumed.
    auto pushConstant = [this](const ScriptValue &value) {
        m_program.constants.push_back(value);
        append(ScriptInstruction::Code::Push, int(m_program.constants.size() - 1));
        advance();
    };

    switch (m_current.kind) {
    case Kind::Literal:
        pushConstant(m_current.value);
        return;
    case Kind::True:
        pushConstant(ScriptValue::boolean(true));
        return;
    case Kind::False:
        pushConstant(ScriptValue::boolean(false));
        return;
    case Kind::Empty:
        pushConstant(ScriptValue());
        return;
    case Kind::Null:
        pushConstant(ScriptValue::null());
        return;
    case Kind::Nothing:
        pushConstant(ScriptValue::nothing());
        return;
    case Kind::Name: {
        const QString name = m_current.name;
        advance();
        // A name directly followed by "(" is a call, even with no arguments; otherwise it is
        // loaded as a value.
        if (m_current.kind == Kind::LeftParen)
            parseCall(name);
        else
            append(ScriptInstruction::Code::Load, addName(name));
        return;
    }
    case Kind::LeftParen:
        // The depth is counted before recursing; a throw skips the decrement, which does no harm
        // because the parser is a local of the entry point and goes away with the exception.
        enterNesting();
        advance();
        parseExpression(ImpLevel);
        if (m_current.kind != Kind::RightParen)
            throwScriptError(ScriptErrors::ExpectedCloseParen, m_current.position);
        advance();
        --m_nesting;
        return;
    default:
        // Reserved words, operators in operand position, commas and the end of the text all land
        // here.
        throwScriptError(ScriptErrors::SyntaxError, m_current.position);
    }
}

void ScriptParser::parseCall(const QString &name)
{
    enterNesting();
    advance(); // "("
    // f() leaves the count at 0; each comma adds an argument, so f(, ) passes two Missing values.
    int arguments = 0;
    if (m_current.kind != Kind::RightParen) {
        for (;;) {
            // An argument may be left out between commas: f(x, , 1), f(x, ).
            if (m_current.kind == Kind::Comma || m_current.kind == Kind::RightParen) {
                // A left-out argument is pushed as a Missing constant, so the stack still holds
                // one value per argument.
                m_program.constants.push_back(ScriptValue::missing());
                append(ScriptInstruction::Code::Push, int(m_program.constants.size() - 1));
            } else {
                parseExpression(ImpLevel);
            }
            ++arguments;
            if (m_current.kind != Kind::Comma)
                break;
            advance();
        }
        // After the last argument only ")" may follow, so f(x y) fails here.
        if (m_current.kind != Kind::RightParen)
            throwScriptError(ScriptErrors::ExpectedCloseParen, m_current.position);
    }
    advance();
    --m_nesting;
    // The Call comes after its arguments' code and carries their count.
    append(ScriptInstruction::Code::Call, addName(name), arguments);
}

void ScriptParser::enterNesting()
{
    // Parentheses and calls share one depth count; the 201st open level throws at its "(" token.
    if (++m_nesting > kMaxNesting)
        throwScriptError(ScriptErrors::OutOfStackSpace, m_current.position);
}

void ScriptParser::append(ScriptInstruction::Code code, int index, int arguments)
{
    // Negate and Not keep index and arguments at 0; op is set only by appendBinary.
    ScriptInstruction instruction;
    instruction.code = code;
    instruction.index = index;
    instruction.arguments = arguments;
    m_program.code.push_back(instruction);
}

void ScriptParser::appendBinary(ScriptOperator op)
{
    ScriptInstruction instruction;
    instruction.code = ScriptInstruction::Code::Binary;
    instruction.op = op;
    m_program.code.push_back(instruction);
}

int ScriptParser::addName(const QString &name)
{
    m_program.names.push_back(name);
    return int(m_program.names.size() - 1);
}

} // namespace quillane
