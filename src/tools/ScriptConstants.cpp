/*
 * Looks up the named script constants without regard to case. Numbers and texts from two fixed
 * tables go into one hash keyed by lower-case name, built on first use. findScriptConstant returns
 * the stored value, or nothing for an unknown name.
 */
#include "tools/ScriptConversions.h"
#include "tools/ScriptFunctions.h"

#include <QHash>

namespace quillane {
namespace {

// A named numeric constant. Its ScriptValue type is chosen from the value when the hash is built.
struct NumberConstant {
    const char *name;
    double value;
};

constexpr NumberConstant kNumberConstants[] = {
    { "vbTrue", -1 },
    { "vbFalse", 0 },
    { "vbUseDefault", -2 },
    { "vbObjectError", -2147221504.0 },
    { "vbEmpty", 0 },
    { "vbNull", 1 },
    { "vbInteger", 2 },
    { "vbLong", 3 },
    { "vbSingle", 4 },
    { "vbDouble", 5 },
    { "vbCurrency", 6 },
    { "vbDate", 7 },
    { "vbString", 8 },
    { "vbObject", 9 },
    { "vbError", 10 },
    { "vbBoolean", 11 },
    { "vbVariant", 12 },
    { "vbDataObject", 13 },
    { "vbDecimal", 14 },
    { "vbByte", 17 },
    { "vbArray", 8192 },
    { "vbBinaryCompare", 0 },
    { "vbTextCompare", 1 },
    { "vbUseSystemDayOfWeek", 0 },
    { "vbSunday", 1 },
    { "vbMonday", 2 },
    { "vbTuesday", 3 },
    { "vbWednesday", 4 },
    { "vbThursday", 5 },
    { "vbFriday", 6 },
    { "vbSaturday", 7 },
    { "vbUseSystem", 0 },
    { "vbFirstJan1", 1 },
    { "vbFirstFourDays", 2 },
    { "vbFirstFullWeek", 3 },
    { "vbGeneralDate", 0 },
    { "vbLongDate", 1 },
    { "vbShortDate", 2 },
    { "vbLongTime", 3 },
    { "vbShortTime", 4 },
    { "vbOKOnly", 0 },
    { "vbOKCancel", 1 },
    { "vbAbortRetryIgnore", 2 },
    { "vbYesNoCancel", 3 },
    { "vbYesNo", 4 },
    { "vbRetryCancel", 5 },
    { "vbCritical", 16 },
    { "vbQuestion", 32 },
    { "vbExclamation", 48 },
    { "vbInformation", 64 },
    { "vbDefaultButton1", 0 },
    { "vbDefaultButton2", 256 },
    { "vbDefaultButton3", 512 },
    { "vbDefaultButton4", 768 },
    { "vbApplicationModal", 0 },
    { "vbSystemModal", 4096 },
    { "vbOK", 1 },
    { "vbCancel", 2 },
    { "vbAbort", 3 },
    { "vbRetry", 4 },
    { "vbIgnore", 5 },
    { "vbYes", 6 },
    { "vbNo", 7 },
    { "vbBlack", 0 },
    { "vbRed", 255 },
    { "vbGreen", 65280 },
    { "vbYellow", 65535 },
    { "vbBlue", 16711680 },
    { "vbMagenta", 16711935 },
    { "vbCyan", 16776960 },
    { "vbWhite", 16777215 },
};

// The length travels with the text because vbNullChar is a single NUL character, which a
// zero-terminated read would drop to an empty string.
struct TextConstant {
    const char *name;
    const char *text;
    int length;
};

constexpr TextConstant kTextConstants[] = {
    { "vbCr", "\r", 1 },
    { "vbLf", "\n", 1 },
    { "vbCrLf", "\r\n", 2 },
    { "vbNewLine", "\r\n", 2 },
    { "vbTab", "\t", 1 },
    { "vbNullString", "", 0 },
    { "vbNullChar", "\0", 1 },
    { "vbFormFeed", "\f", 1 },
    { "vbVerticalTab", "\v", 1 },
};

// Every constant by its lower-case name, built once.
const QHash<QString, ScriptValue> &constantsByName()
{
    // A function-local static is initialised on the first call only, and C++ runs that
    // initialisation once even with concurrent callers.
    static const QHash<QString, ScriptValue> byName = [] {
        QHash<QString, ScriptValue> h;
        for (const NumberConstant &c : kNumberConstants)
            h.insert(QString::fromLatin1(c.name).toLower(), wholeNumber(c.value, ScriptType::Integer));
        for (const TextConstant &c : kTextConstants)
            h.insert(QString::fromLatin1(c.name).toLower(), ScriptValue::string(QString::fromLatin1(c.text, c.length)));
        return h;
    }();
    return byName;
}

} // namespace

std::optional<ScriptValue> findScriptConstant(QStringView name)
{
    const auto &byName = constantsByName();
    // Keys were lowered on insertion, so "VBCRLF" and "vbCrLf" find the same entry.
    const auto it = byName.constFind(name.toString().toLower());
    if (it == byName.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace quillane
