/*
 * Looks up built-in functions by name and calls them after checking their arguments. The lookup
 * hash is filled from every family table on first use and keyed by lower-cased name, so calls are
 * case-insensitive.
 */
#include "tools/ScriptFunctions.h"

#include "tools/ScriptError.h"
#include "tools/ScriptFunctionTables.h"

#include <QHash>

namespace quillane {
namespace {

// Every function by its lower-case name, built once.
const QHash<QString, const ScriptFunction *> &functionsByName()
{
    // A function-local static is built once, on the first lookup, and its pointers point into the
    // static tables, so they stay valid. If a name appears in two tables, the later table wins
    // because insert replaces.
    static const QHash<QString, const ScriptFunction *> byName = [] {
        QHash<QString, const ScriptFunction *> h;
        for (const ScriptFunctionTable table :
            { mathFunctions(), conversionFunctions(), textFunctions(), characterFunctions(), arrayFunctions(),
                dateFunctions(), dateIntervalFunctions(), formatFunctions(), inspectionFunctions() }) {
            for (std::size_t i = 0; i < table.count; ++i)
                h.insert(QString::fromLatin1(table.functions[i].name).toLower(), &table.functions[i]);
        }
        return h;
    }();
    return byName;
}

} // namespace

const ScriptFunction *findScriptFunction(QStringView name)
{
    return functionsByName().value(name.toString().toLower(), nullptr);
}

ScriptValue callScriptFunction(
    const ScriptFunction &function, const ScriptValue *arguments, int count, ScriptHost &host)
{
    if (count < function.minimumArguments || count > function.maximumArguments)
        throwScriptError(ScriptErrors::WrongArgumentCount, -1, QString::fromLatin1(function.name));
    // Arguments left out at the end are as if never given: their defaults hold.
    while (count > function.minimumArguments && arguments[count - 1].is(ScriptType::Missing))
        --count;
    for (int i = 0; i < count; ++i) {
        if (arguments[i].is(ScriptType::Missing) && !function.mayLeaveOut(i, count))
            throwScriptError(ScriptErrors::ArgumentNotOptional, -1, QString::fromLatin1(function.name));
    }
    return function.body(arguments, count, host);
}

} // namespace quillane
