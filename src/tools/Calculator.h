#pragma once

#include "tools/ScriptEvaluator.h"

#include <QString>

#include <optional>

namespace quillane {

// What the calculator window does, without the window: evaluating the
// expression with X, translating key captions, and the BS and Del rules.
// Each window owns one, and with it one engine.
class Calculator {
public:
    static const QString &invalidExpressionText(); // " Invalid Expression!"

    struct Evaluation {
        bool ok = false;
        QString resultText; // the number, or " Invalid Expression!"
        QString message; // on failure: the engine's description
    };
    // X from the X value text, "X=<x>", then the expression without the
    // blanks at its ends.
    Evaluation evaluate(const QString &xValueText, const QString &expression);

    // The text a key inserts: "%" is " mod ", "x" is "*", the rest as shown.
    static QString keyInsertion(const QString &caption);
    // What a screen reader says for a key: "Insert 7", "Insert times".
    static QString keySpokenName(const QString &caption);

    // An edit of the expression: remove `count` characters at `from`, then
    // put the caret at `caret`.
    struct Edit {
        int from = 0;
        int count = 0;
        int caret = 0;
    };
    // BS and Del for a selection starting at `start` with `length` characters;
    // nullopt when the key deletes nothing.
    static std::optional<Edit> backspace(int textLength, int start, int length);
    static std::optional<Edit> deleteKey(int textLength, int start, int length);

private:
    ScriptEvaluator m_engine;
};

} // namespace quillane
