/*
 * Groups the built-in functions into one array per family. Each family's function returns a
 * pointer and count into its array, and scriptFunctionTable takes the count from the array's type,
 * so it always matches the entries.
 */
#pragma once

#include "tools/ScriptFunctions.h"

#include <cstddef>

namespace quillane {

// The built-in functions by family, each table in its own file.
struct ScriptFunctionTable {
    const ScriptFunction *functions;
    std::size_t count;
};

template <std::size_t N> constexpr ScriptFunctionTable scriptFunctionTable(const ScriptFunction (&functions)[N])
{
    return { functions, N };
}

ScriptFunctionTable mathFunctions();
ScriptFunctionTable conversionFunctions();
ScriptFunctionTable textFunctions();
ScriptFunctionTable characterFunctions();
ScriptFunctionTable arrayFunctions();
ScriptFunctionTable dateFunctions();
ScriptFunctionTable dateIntervalFunctions();
ScriptFunctionTable formatFunctions();
ScriptFunctionTable inspectionFunctions();

} // namespace quillane
