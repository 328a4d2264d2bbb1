#pragma once

#include "tools/ScriptProgram.h"
#include "tools/ScriptValue.h"

namespace quillane {

// The engine's operators on variants: result types, promotion on overflow,
// Null propagation and errors (thrown as ScriptException).
ScriptValue applyBinary(ScriptOperator op, const ScriptValue &left, const ScriptValue &right);
ScriptValue applyNegate(const ScriptValue &value);
ScriptValue applyNot(const ScriptValue &value);

} // namespace quillane
