#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace quillane {

// The value kinds of the script engine, numbered as VarType reports them.
enum class ScriptType {
    Empty = 0,
    Null = 1,
    Integer = 2, // 16-bit
    Long = 3, // 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7, // days since 30 Dec 1899, time as the fraction
    String = 8,
    Object = 9, // only Nothing exists here
    Missing = 10, // an argument left out between commas (VBScript's Error subtype)
    Boolean = 11,
    Byte = 17,
    Array = 8204, // a one-dimensional array of variants
};

// One variant value. Every number is held as a double, already within the
// range and precision of its type, so the type only steers the operators.
class ScriptValue {
public:
    ScriptValue() = default; // Empty

    static ScriptValue null() { return ScriptValue(ScriptType::Null, 0); }
    static ScriptValue nothing() { return ScriptValue(ScriptType::Object, 0); }
    static ScriptValue missing() { return ScriptValue(ScriptType::Missing, 0); }
    static ScriptValue boolean(bool value) { return ScriptValue(ScriptType::Boolean, value ? -1 : 0); }
    static ScriptValue number(ScriptType type, double value) { return ScriptValue(type, value); }
    static ScriptValue string(const QString &text)
    {
        ScriptValue v(ScriptType::String, 0);
        v.m_text = text;
        return v;
    }
    static ScriptValue array(std::vector<ScriptValue> items)
    {
        ScriptValue v(ScriptType::Array, 0);
        v.m_items = std::make_shared<const std::vector<ScriptValue>>(std::move(items));
        return v;
    }

    ScriptType type() const { return m_type; }
    bool is(ScriptType type) const { return m_type == type; }
    // The number as held (Boolean -1/0); meaningless for strings, Null and Nothing.
    double number() const { return m_number; }
    const QString &text() const { return m_text; }
    // An array's items; empty for every other kind.
    const std::vector<ScriptValue> &items() const
    {
        static const std::vector<ScriptValue> none;
        return m_items ? *m_items : none;
    }

private:
    ScriptValue(ScriptType type, double number)
        : m_type(type)
        , m_number(number)
    {
    }

    ScriptType m_type = ScriptType::Empty;
    double m_number = 0;
    QString m_text;
    std::shared_ptr<const std::vector<ScriptValue>> m_items;
};

} // namespace quillane
