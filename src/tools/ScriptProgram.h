#pragma once

#include "tools/ScriptValue.h"

#include <QString>

#include <vector>

namespace quillane {

enum class ScriptOperator {
    Power,
    Multiply,
    Divide,
    IntegerDivide,
    Modulo,
    Add,
    Subtract,
    Concatenate,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};

// One step of a compiled expression. The code is postfix, so running it needs
// a value stack but no recursion, however long the expression.
struct ScriptInstruction {
    enum class Code {
        Push, // constants[index]
        Load, // the name names[index] without arguments
        Call, // names[index] with `arguments` values from the stack
        Negate, // unary minus
        Not,
        Binary, // op
    };
    Code code = Code::Push;
    ScriptOperator op = ScriptOperator::Add;
    int index = 0;
    int arguments = 0;
};

struct ScriptProgram {
    std::vector<ScriptInstruction> code;
    std::vector<ScriptValue> constants;
    std::vector<QString> names;
};

} // namespace quillane
