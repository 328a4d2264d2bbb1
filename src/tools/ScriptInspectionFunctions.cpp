/*
 * Implements the built-in functions that report on a value or on the engine: type tests and type
 * names, Eval, the engine name and version, and the locale. Each body reads only its arguments,
 * except Eval, which hands its text back to the calling engine through ScriptHost.
 */
#include "tools/ScriptArguments.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptFunctionTables.h"

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

V fVarType(const V *a, int, ScriptHost &)
{
    // The ScriptType value itself is the number returned, so the enum's numbering is what VarType
    // reports.
    return wholeNumber(double(a[0].type()));
}

V fTypeName(const V *a, int, ScriptHost &)
{
    // Object can only be Nothing here, and a Missing argument reports as Error; a type not listed
    // gives Unknown.
    static const struct {
        T type;
        const char *name;
    } kNames[] = {
        { T::Empty, "Empty" },
        { T::Null, "Null" },
        { T::Integer, "Integer" },
        { T::Long, "Long" },
        { T::Single, "Single" },
        { T::Double, "Double" },
        { T::Currency, "Currency" },
        { T::Date, "Date" },
        { T::String, "String" },
        { T::Object, "Nothing" },
        { T::Boolean, "Boolean" },
        { T::Byte, "Byte" },
        { T::Array, "Variant()" },
        { T::Missing, "Error" },
    };
    for (const auto &n : kNames) {
        if (a[0].is(n.type))
            return V::string(QString::fromLatin1(n.name));
    }
    return V::string(QStringLiteral("Unknown"));
}

V fIsNumeric(const V *a, int, ScriptHost &)
{
    // Empty, Boolean and every number kind count as numeric; a text counts only when
    // readNumericText finds a number in it.
    switch (a[0].type()) {
    case T::Null:
    case T::Object:
    case T::Date:
    case T::Array:
        return V::boolean(false);
    case T::String:
        return V::boolean(readNumericText(a[0].text()).status == NumericText::Status::Number);
    default:
        return V::boolean(true);
    }
}

V fIsEmpty(const V *a, int, ScriptHost &)
{
    return V::boolean(a[0].is(T::Empty));
}

V fIsNull(const V *a, int, ScriptHost &)
{
    return V::boolean(a[0].is(T::Null));
}

V fIsArray(const V *a, int, ScriptHost &)
{
    return V::boolean(a[0].is(T::Array));
}

V fIsObject(const V *a, int, ScriptHost &)
{
    return V::boolean(a[0].is(T::Object));
}

V fEval(const V *a, int, ScriptHost &host)
{
    // Runs through evaluateNested, so nesting is limited and errors surface as errors of the outer
    // expression.
    return host.evaluateNested(textArgument(a[0]));
}

V fScriptEngine(const V *, int, ScriptHost &)
{
    return V::string(QStringLiteral("VBScript"));
}

V fScriptEngineMajorVersion(const V *, int, ScriptHost &)
{
    return integerResult(5);
}

V fScriptEngineMinorVersion(const V *, int, ScriptHost &)
{
    return integerResult(8);
}

// Every answer follows US English, whatever the machine's locale.
V fGetLocale(const V *, int, ScriptHost &)
{
    return longResult(1033);
}

constexpr ScriptFunction kFunctions[] = {
    { "Eval", 1, 1, fEval },
    { "GetLocale", 0, 0, fGetLocale },
    { "IsArray", 1, 1, fIsArray },
    { "IsEmpty", 1, 1, fIsEmpty },
    { "IsNull", 1, 1, fIsNull },
    { "IsNumeric", 1, 1, fIsNumeric },
    { "IsObject", 1, 1, fIsObject },
    { "ScriptEngine", 0, 0, fScriptEngine },
    { "ScriptEngineMajorVersion", 0, 0, fScriptEngineMajorVersion },
    { "ScriptEngineMinorVersion", 0, 0, fScriptEngineMinorVersion },
    { "TypeName", 1, 1, fTypeName },
    { "VarType", 1, 1, fVarType },
};

} // namespace

ScriptFunctionTable inspectionFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
