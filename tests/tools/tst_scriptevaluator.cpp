/*
 * Tests ScriptEvaluator, the expression engine behind the calculator, against fixed results from
 * two fixture files read at run time and from tables written here. Most rows get a fresh engine
 * with X assigned first, as the calculator does. checkNumber then turns the result into a 15-digit
 * number text or an expected error number, while text and date rows compare the engine's own value
 * through toText. Further slots check that variables and the random sequence belong to one engine,
 * and that deep nesting, Eval chains and very long expressions end in a value or an error rather
 * than a crash. The last slots check the pinned clock and US English rules under another locale.
 */
#include "common/Clock.h"
#include "support/TestEnvironment.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptEvaluator.h"
#include "tools/ScriptParser.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace quillane;

namespace {

// The oracle file writes tabs, line breaks and backslashes as \t \r \n \\.
QString unescape(const QString &text)
{
    // Walks the text once; a backslash and the character after it become one output character.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing after it and is copied as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar c = text[++i];
        // t, r and n become tab, carriage return and line feed; any other character is kept, so a
        // doubled backslash yields one backslash.
        out += c == u't' ? QChar(u'\t') : c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c;
    }
    return out;
}

QString rounded15(double value)
{
    // %.15g keeps 15 significant digits, drops trailing zeros and switches to an exponent for very
    // large or small values: 1/3 gives 0.333333333333333, and a huge product gives a form such as
    // 9.00000003298653e+76.
    return QString::asprintf("%.15g", value);
}

// What the calculator would show: "E<n>" expects error n, anything else the
// value rounded to 15 digits.
void checkNumber(ScriptEvaluator &engine, const QString &expression, const QString &expected)
{
    const std::optional<double> value = engine.evaluateNumber(expression);
    if (expected.startsWith(QLatin1Char('E'))) {
        // The message is built even when the check passes, so value_or(0) keeps it from reading an
        // empty optional; on an unexpected value it shows that value.
        QVERIFY2(!value.has_value(), qPrintable(rounded15(value.value_or(0))));
        // The number after E is the expected error number; mid(1) drops the E.
        QCOMPARE(engine.lastError().number, expected.mid(1).toInt());
    } else {
        // When no value comes back, the engine's error description explains the failure.
        QVERIFY2(value.has_value(), qPrintable(engine.lastError().description));
        QCOMPARE(rounded15(*value), expected);
    }
}

// Columns id, expr, X, kind, expected, note; the note may name the engine's
// own text result as: text result "...".
void addOracleRows(const QString &fixture, int expectedRows)
{
    // textResult is empty unless the note names a text result; otherwise it is '=' plus that text,
    // matching the form the check builds.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("textResult");

    QFile file(test::fixturePath(fixture));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Lines are split on line feeds with empty ones dropped, so a trailing newline adds no row.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only the first five header fields are checked, so a note column may follow.
    QCOMPARE(lines.first().section(QLatin1Char('\t'), 0, 4), QStringLiteral("id\texpr\tX\tkind\texpected"));
    const QString marker = QStringLiteral("text result \"");
    int rows = 0;
    // mid(1) skips the header line.
    for (const QString &line : lines.mid(1)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // A missing sixth field is allowed: f.value(5) then gives an empty note.
        QVERIFY2(f.size() >= 5, qPrintable(line));
        const QString note = f.value(5);
        const qsizetype at = note.indexOf(marker);
        // Takes everything after the marker up to its last double quote: a note ending in text
        // result "12" yields 12, and quotes inside are kept.
        const QString text = at < 0 ? QString() : note.mid(at + marker.size()).section(QLatin1Char('"'), 0, -2);
        // Rows are named by id and the raw expression before unescaping, so each name stays on one
        // line.
        QTest::addRow("%s: %s", qPrintable(f[0]), qPrintable(f[1]))
            << unescape(f[1]) << f[2] << f[3] << f[4] << (at < 0 ? QString() : QStringLiteral("=") + text);
        ++rows;
    }
    // The count catches a fixture that lost or gained rows.
    QCOMPARE(rows, expectedRows);
}

// As the calculator does: a fresh engine, "X=<number>", then the expression.
void checkOracleRow()
{
    QFETCH(QString, expression);
    QFETCH(QString, x);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QFETCH(QString, textResult);

    ScriptEvaluator engine;
    // X is set by executing an assignment built from the row's text, so the fixture's X goes
    // through the engine's own number reading.
    QVERIFY(engine.execute(QStringLiteral("X=") + x));
    // A kind of value compares a number; any other kind treats expected as an error number and
    // adds the E.
    checkNumber(engine, expression, kind == QLatin1String("value") ? expected : QLatin1Char('E') + expected);
    if (!textResult.isEmpty()) {
        // The engine's own value, before the calculator's conversion.
        const std::optional<ScriptValue> own = ScriptEvaluator().evaluate(expression);
        QVERIFY(own.has_value());
        QCOMPARE(QStringLiteral("=") + toText(*own), textResult);
    }
}

} // namespace

class TestScriptEvaluator : public QObject {
    Q_OBJECT
private slots:
    void agreesWithOracle_data();
    void agreesWithOracle();
    void agreesWithFunctionOracle_data();
    void agreesWithFunctionOracle();
    void followsEngineSemantics_data();
    void followsEngineSemantics();
    void keepsTextsAndDatesThroughFunctions_data();
    void keepsTextsAndDatesThroughFunctions();
    void describesErrors_data();
    void describesErrors();
    void keepsVariablesBetweenEvaluations();
    void keepsVariablesAfterFailure();
    void randomSequenceBelongsToEachEvaluator();
    void deepNestingIsAnErrorNotACrash();
    void evalNestingIsBounded();
    void readsTheClock();
    void followsUsEnglishWhateverTheLocale();
    void longExpressionsEvaluateWithoutRecursion();
};

void TestScriptEvaluator::agreesWithOracle_data()
{
    addOracleRows(QStringLiteral("tools/vbscript/oracle-public.tsv"), 237);
}

void TestScriptEvaluator::agreesWithOracle()
{
    checkOracleRow();
}

void TestScriptEvaluator::agreesWithFunctionOracle_data()
{
    addOracleRows(QStringLiteral("tools/vbscript/oracle-functions-public.tsv"), 147);
}

void TestScriptEvaluator::agreesWithFunctionOracle()
{
    checkOracleRow();
}

void TestScriptEvaluator::followsEngineSemantics_data()
{
    // "E<n>" expects error n; anything else is the value rounded to 15 digits.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // The minus applies to 2 before ^, so this is (-2)^0.5, which has no real value.
    QTest::newRow("unary minus binds tighter than ^") << "-2^0.5"
                                                      << "E5";
    // Evaluated left to right, (2^3)^2 = 8^2 = 64, not 2^9.
    QTest::newRow("^ is left-associative") << "2^3^2"
                                           << "64";
    QTest::newRow("0^-1 has no value") << "0^-1"
                                       << "E5";
    QTest::newRow("0/0 overflows") << "0/0"
                                   << "E6";
    QTest::newRow("Exp beyond double") << "Exp(710)"
                                       << "E6";
    QTest::newRow("sum beyond double") << "1e308+1e308"
                                       << "E6";
    QTest::newRow("literal beyond double") << "1e309"
                                           << "E6";
    // A literal too small for a double reads as 0 instead of failing, unlike 1e309 above.
    QTest::newRow("literal below double is 0") << "1e-94938484"
                                               << "0";
    QTest::newRow("hex wider than 32 bits") << "&H100000000"
                                            << "E6";
    // With a trailing &, 177777 octal is 65535; without it the literal is read as 16 bits and
    // wraps to -1, the same 16 bits Oct(-1) writes back as 177777.
    QTest::newRow("octal with &") << "&O177777&"
                                  << "65535";
    QTest::newRow("octal 16-bit wraps") << "&O177777"
                                        << "-1";
    QTest::newRow("hex five digits") << "&H10000"
                                     << "65536";
    QTest::newRow("hex next to Or") << "(&h01or&h02)"
                                    << "3";
    QTest::newRow("number next to Mod") << "5mod 2"
                                        << "1";
    QTest::newRow("Oct of Integer -1 uses 16 bits") << "Oct(-1)"
                                                    << "177777";
    QTest::newRow("Round digits half-even") << "Round(2.675,2)"
                                            << "2.67";
    QTest::newRow("Round negative digits") << "Round(2.5,-1)"
                                           << "E5";
    QTest::newRow("Round Boolean unchanged") << "Round(True)"
                                             << "-1";
    QTest::newRow("Rnd(0) of a fresh engine") << "Rnd(0)"
                                              << "0.01953125";
    QTest::newRow("Rnd(-1) reseeds") << "Rnd(-1)"
                                     << "0.2240070104599";
    QTest::newRow("Null result") << "Null"
                                 << "E94";
    // Null Or True and False Imp Null are fixed whatever Null stands for, so they give True; And,
    // arithmetic and comparison with Null give Null, which as a final result is an error.
    QTest::newRow("Null Or True") << "Null Or True"
                                  << "-1";
    QTest::newRow("False Imp Null") << "False Imp Null"
                                    << "-1";
    QTest::newRow("True And Null is Null") << "True And Null"
                                           << "E94";
    QTest::newRow("Null propagates") << "1 + Null * 2"
                                     << "E94";
    QTest::newRow("comparison with Null") << "Null = Null"
                                          << "E94";
    QTest::newRow("Sgn(Null)") << "Sgn(Null)"
                               << "E94";
    // Abs(Null) stays Null and & treats it as empty text, so the result is the text 5, read as the
    // number 5.
    QTest::newRow("Abs(Null) then &") << "Abs(Null) & 5"
                                      << "5";
    QTest::newRow("Empty against a text is \"\"") << "Empty = \"\""
                                                  << "-1";
    // A number compares below any text, while two texts compare by character code, so "10" sorts
    // before "9".
    QTest::newRow("number below text") << "9<\"10\""
                                       << "-1";
    QTest::newRow("text compare is binary") << "\"10\"<\"9\""
                                            << "-1";
    QTest::newRow("hex text") << "\"&H10\"+0"
                              << "16";
    QTest::newRow("empty text is no number") << "\"\"+1"
                                             << "E13";
    QTest::newRow("bitwise beyond Long") << "1e10 And 1"
                                         << "E6";
    // Not n is -n-1, so -3 means 2.5 was taken as 2.
    QTest::newRow("Not of half") << "Not 2.5"
                                 << "-3";
    QTest::newRow("Not after binary operator") << "1 + Not 0"
                                               << "E1002";
    QTest::newRow("Not below comparison") << "Not 1 = 2"
                                          << "-1";
    // February 2000 has 29 days, so 1 March minus 1 February is 29.
    QTest::newRow("date minus date") << "#3/1/2000# - #2/1/2000#"
                                     << "29";
    // Dates are day numbers with the time as a fraction: 6 PM is 0.75 of a day.
    QTest::newRow("date with time") << "#1/2/2000 6:00 PM#"
                                    << "36527.75";
    // The date's text is 1/2/2000, eight characters.
    QTest::newRow("date text") << "Len(#1/2/2000#)"
                               << "8";
    QTest::newRow("invalid date") << "#2/30/2000#"
                                  << "E1002";
    QTest::newRow("Single keeps 7 digits in text") << "CSng(1/3) & \"\""
                                                   << "0.3333333";
    // &H7FFF is the largest 16-bit value; adding 1 gives 32768 in a wider type instead of an
    // error.
    QTest::newRow("Integer overflow widens") << "&H7FFF + 1"
                                             << "32768";
    // &H8000 as 16 bits is -32768; integer division by -1 gives 32768, which the result still
    // holds.
    QTest::newRow("Integer \\ keeps range") << "&H8000 \\ -1"
                                            << "32768";
    QTest::newRow("CSng beyond Single") << "CSng(1e300)"
                                        << "E6";
    QTest::newRow("Single product widens to Double") << "CSng(3e38) * CSng(3e38)"
                                                     << "9.00000003298653e+76";
    QTest::newRow("Rnd argument beyond Single") << "Rnd(-1e300)"
                                                << "E6";
    // CCur(1/3) keeps four decimals, 0.3333, so times 3 gives 0.9999.
    QTest::newRow("Currency keeps four decimals") << "CCur(1/3) * 3"
                                                  << "0.9999";
    QTest::newRow("Round to even tie") << "Round(0.375,2)"
                                       << "0.38";
    QTest::newRow("CBool of text") << "CBool(\"false\")"
                                   << "0";
    // The 300 is held at 255: 1 + 2×256 + 255×65536 = 16712193.
    QTest::newRow("RGB") << "RGB(1, 2, 300)"
                         << "16712193";
    QTest::newRow("Asc of empty text") << "Asc(\"\")"
                                       << "E5";
    QTest::newRow("vbCrLf length") << "Len(vbCrLf)"
                                   << "2";
    QTest::newRow("constants are case-insensitive") << "VBTRUE"
                                                    << "-1";
    QTest::newRow("Nothing Is Nothing") << "Nothing Is Nothing"
                                        << "-1";
    QTest::newRow("Nothing as a number") << "Nothing + 1"
                                         << "E91";
    // A space and underscore before a line break join the lines; without them the break ends the
    // expression, which gives the errors in the rows below when more follows.
    QTest::newRow("line continuation") << "1+ _\r\n2"
                                       << "3";
    QTest::newRow("leading line break") << "\r\n1+2"
                                        << "3";
    QTest::newRow("lone line feed") << "1+2\n"
                                    << "3";
    QTest::newRow("break inside the expression") << "1+\r\n2"
                                                 << "E1002";
    QTest::newRow("break before an operator") << "1\r\n+2"
                                              << "E1025";
    QTest::newRow("two expressions on two lines") << "1\r\n2"
                                                  << "E1025";
    // A comment alone evaluates to 0.
    QTest::newRow("only a comment") << "' nothing"
                                    << "0";
    QTest::newRow("statement separator") << "1+2 : 3"
                                         << "E1025";
    QTest::newRow("statement word") << "Dim a"
                                    << "E1002";
    QTest::newRow("missing operand") << "1+"
                                     << "E1002";
    QTest::newRow("leading operator") << "* 3"
                                      << "E1002";
    QTest::newRow("empty parentheses") << "()"
                                       << "E1002";
    QTest::newRow("double star") << "1 ** 2"
                                 << "E1002";
    QTest::newRow("double backslash") << "7 \\\\ 2"
                                      << "E1002";
    QTest::newRow("unclosed parenthesis") << "(1+2"
                                          << "E1006";
    QTest::newRow("unclosed call") << "Abs(-1"
                                   << "E1006";
    QTest::newRow("comma as decimal point") << "1,5"
                                            << "E1025";
    QTest::newRow("two points") << "1.2.3"
                                << "E1025";
    QTest::newRow("exponent without digits") << "1e"
                                             << "E1025";
    QTest::newRow("percent sign") << "50%"
                                  << "E1032";
    QTest::newRow("semicolon") << "1;2"
                               << "E1032";
    QTest::newRow("non-ASCII letter") << "\u00e9"
                                      << "E1032";
    // Syntax is checked before anything runs, so the incomplete expression is reported instead of
    // the division by zero.
    QTest::newRow("syntax error wins over run-time error") << "1/0 +"
                                                           << "E1002";
    // foo is unknown, but its argument is evaluated first, so the argument's error is the one
    // reported.
    QTest::newRow("arguments before the call") << "foo(1/0)"
                                               << "E11";
    QTest::newRow("too many arguments") << "Abs(1,2)"
                                        << "E450";
    QTest::newRow("bare function after operator") << "Abs -1"
                                                  << "E450";
    QTest::newRow("calling a variable") << "X(1)"
                                        << "E13";
    // Rnd needs no parentheses, and its value is above 0 here.
    QTest::newRow("Rnd without parentheses") << "Rnd > 0"
                                             << "-1";
}

void TestScriptEvaluator::followsEngineSemantics()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    ScriptEvaluator engine;
    // X is assigned first, as the calculator does, so rows that name X read 0.
    QVERIFY(engine.execute(QStringLiteral("X=0")));
    checkNumber(engine, expression, expected);
}

void TestScriptEvaluator::keepsTextsAndDatesThroughFunctions_data()
{
    // "=text": the engine's own value as text; "E<n>": error n; otherwise the
    // number the calculator shows, rounded to 15 digits. X is 3.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *expression, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(expression) << QString::fromUtf8(expected);
    };

    // texts
    row("numbers as text", "Left(12345,2)", "=12");
    // Starting past the end gives empty text, while a start of 0 is an error.
    row("Mid start beyond the end", "Mid(\"Hello\",9)", "=");
    row("Mid start 0", "Mid(\"Hello\",0)", "E5");
    row("Left of Null", "Left(Null,2)", "=<Null>");
    // An empty needle is found at the start position itself.
    row("InStr empty needle", "InStr(3,\"Hello\",\"\")", "3");
    row("InStr start 0", "InStr(0,\"Hello\",\"l\")", "E5");
    row("InStr with vbTextCompare", "InStr(1,\"Hello\",\"LL\",vbTextCompare)", "3");
    row("InStrRev from the end", "InStrRev(\"Hello\",\"l\",-1)", "4");
    row("InStrRev Null", "InStrRev(Null,\"l\")", "=<Null>");
    // Trim strips spaces only: tab, space and a remain, three characters.
    row("trims keep tabs", "Len(Trim(vbTab & \" a \"))", "3");
    row("Len of trimmed text", "Len(Trim(\"  ab  \"))", "2");
    row("Space negative", "Space(-1)", "E5");
    row("String of a code", "String(2,65)", "=AA");
    // 321 gives the same A as 65, since 321 − 256 = 65.
    row("String code above 255", "String(2,321)", "=AA");
    row("String negative count", "String(-1,\"a\")", "E5");
    row("StrReverse Null", "StrReverse(Null)", "E94");
    row("StrComp text compare", "StrComp(\"a\",\"A\",1)", "0");
    row("StrComp Null", "StrComp(Null,\"a\")", "=<Null>");
    row("Replace count 0", "Replace(\"Hello\",\"l\",\"L\",1,0)", "=Hello");
    row("Replace count below -1", "Replace(\"Hello\",\"l\",\"L\",1,-2)", "E5");
    row("Replace start beyond the end", "Replace(\"Hello\",\"l\",\"L\",9)", "=");
    row("Replace empty find", "Replace(\"Hello\",\"\",\"x\")", "=Hello");
    row("Replace text compare", "Replace(\"Hello\",\"L\",\"_\",1,-1,1)", "=He__o");
    // 65.5 rounds to the even 66, which is B.
    row("Chr rounds half to even", "Chr(65.5)", "=B");
    row("Chr of the euro", "AscW(Chr(128))", "8364");
    row("Asc in the code page", "Asc(ChrW(8364))", "128");
    row("AscW is signed", "AscW(ChrW(65535))", "-1");
    row("ChrW range", "ChrW(65536)", "E5");
    // Each character counts as two bytes.
    row("LenB counts bytes", "LenB(\"abc\")", "6");
    row("a number pulled out of a text", "CDbl(Mid(\"Check 1234\", 7)) + 1", "1235");
    // Texts past a size limit fail with E7 instead of being built; 1E7 characters plus one is
    // still accepted.
    row("Space beyond any need", "Space(2E9)", "E7");
    row("String beyond any need", "Len(String(2E9, \"a\"))", "E7");
    row("Replace growing beyond any need", "Len(Replace(Space(1E7),\" \",\"ab\"))", "E7");
    row("& growing beyond any need", "Len(Space(1E7) & Space(1E7))", "E7");
    row("Split into too many pieces", "UBound(Split(Space(1E7)))", "E7");
    row("long texts within the limit", "Len(Space(1E7) & \"a\")", "10000001");
    row("Escape", "Escape(\"a b%\")", "=a%20b%25");
    row("Unescape", "Unescape(\"a%20b%u20AC\") = \"a b\" & ChrW(8364)", "-1");
    // & and comparisons
    row("& of Null and Null", "Null & Null", "=<Null>");
    row("& with a date", "#1/31/2026# & \"\"", "=1/31/2026");
    row("& with a Single", "CSng(0.1) & \"\"", "=0.1");
    row("binary text order", "\"a\" < \"B\"", "0");
    row("text above a number", "\"abc\" > 5", "-1");
    row("text compare is case-sensitive", "\"abc\" = \"ABC\"", "0");
    // arrays
    row("UBound of a missing dimension", "UBound(Array(1),2)", "E9");
    row("UBound of a number", "UBound(5)", "E13");
    row("Split of an empty text", "UBound(Split(\"\"))", "-1");
    // Split on single spaces gives a, b, an empty piece between the two spaces, and c, so the
    // upper bound is 3.
    row("Split default delimiter", "UBound(Split(\"a b  c\"))", "3");
    row("Split text compare", "UBound(Split(\"aXbxc\",\"x\",-1,1))", "2");
    row("Join", "Join(Array(1,\"b\",True),\"-\")", "=1-b-True");
    row("Join default delimiter", "Join(Split(\"a,b\",\",\"))", "=a b");
    row("Filter", "Join(Filter(Array(\"ab\",\"cd\",\"abc\"),\"ab\"),\"|\")", "=ab|abc");
    row("Filter excluding", "Join(Filter(Array(\"ab\",\"cd\"),\"AB\",False,1))", "=cd");
    row("an array is no number", "Array(1)", "E13");
    row("TypeName of Split", "TypeName(Split(\"a\"))", "=Variant()");
    row("VarType of an array", "VarType(Array())", "8204");
    row("IsArray", "IsArray(Array())", "-1");
    // dates
    row("ISO date literal", "#2026-01-31#", "=1/31/2026");
    row("date and time literal", "#1/31/2026 15:04:05#", "=1/31/2026 3:04:05 PM");
    row("long date text", "CDate(\"Saturday, January 31, 2026\")", "=1/31/2026");
    row("day before month", "CDate(\"31/1/2026\")", "=1/31/2026");
    row("month name first", "CDate(\"Jan 31 2026 3 PM\")", "=1/31/2026 3:00:00 PM");
    row("empty text is no date", "CDate(\"\")", "E13");
    // A day is 1, and TimeSerial(24,0,0) below is 12/31/1899, so 0 is 12/30/1899; -1.25 is
    // 12/29/1899 with its .25 read forward as 6 AM.
    row("before the zero date", "CDate(-1.25)", "=12/29/1899 6:00:00 AM");
    row("beyond the last date", "CDate(2958466)", "E6");
    row("DateSerial two-digit year", "DateSerial(29,1,1)", "=1/1/2029");
    row("DateSerial month overflow", "DateSerial(2026,13,1)", "=1/1/2027");
    row("DateSerial Null", "DateSerial(2026,Null,1)", "E94");
    row("TimeSerial whole day", "TimeSerial(24,0,0)", "=12/31/1899");
    row("TimeSerial before midnight", "TimeSerial(-1,0,0)", "=12/29/1899 11:00:00 PM");
    row("DateValue", "DateValue(\"1/31/2026 3:04 PM\")", "=1/31/2026");
    row("TimeValue", "TimeValue(\"1/31/2026 3:04 PM\")", "=3:04:00 PM");
    row("IsDate of a date text", "IsDate(\"January 31, 2026\")", "-1");
    row("IsDate of other text", "IsDate(\"abc\")", "0");
    row("IsDate of a number", "IsDate(1)", "0");
    row("Year of Null", "Year(Null)", "=<Null>");
    row("Weekday bad first day", "Weekday(#1/31/2026#,8)", "E5");
    row("WeekdayName abbreviated", "WeekdayName(7,True)", "=Sat");
    row("WeekdayName out of range", "WeekdayName(8)", "E5");
    row("MonthName abbreviated", "MonthName(12,True)", "=Dec");
    row("MonthName out of range", "MonthName(13)", "E5");
    row("date minus date", "#3/1/2026# - #1/1/2026#", "59");
    row("Fix keeps the date", "Fix(#1/31/2026 6:00 PM#)", "=1/31/2026");
    row("date plus date", "TypeName(#1/1/2026# + #1/1/2026#)", "=Date");
    // date intervals
    row("DateAdd clamps to the month's end", "DateAdd(\"m\",1,#1/31/2026#)", "=2/28/2026");
    // Stepping past a month's end lands on its last day: 29 February 2024 plus a year is 28
    // February 2025.
    row("DateAdd leap year", "DateAdd(\"yyyy\",1,#2/29/2024#)", "=2/28/2025");
    row("DateAdd quarter", "DateAdd(\"q\",-1,#5/31/2026#)", "=2/28/2026");
    row("DateAdd week", "DateAdd(\"ww\",2,#1/31/2026#)", "=2/14/2026");
    row("DateAdd seconds keep the time", "DateAdd(\"s\",30,#1/31/2026 11:59:45 PM#)", "=2/1/2026 12:00:15 AM");
    row("DateAdd unknown interval", "DateAdd(\"x\",1,#1/31/2026#)", "E5");
    row("DateAdd before year 100", "DateAdd(\"d\",-1,#1/1/100#)", "E5");
    row("DateDiff days", "DateDiff(\"d\", #1/1/2026#, #3/1/2026#)", "59");
    row("DateDiff backwards", "DateDiff(\"d\", #3/1/2026#, #1/1/2026#)", "-59");
    // DateDiff counts boundaries crossed, not whole units, so one day from 31 December to 1
    // January counts as a year.
    row("DateDiff years cross one boundary", "DateDiff(\"yyyy\",#12/31/2025#,#1/1/2026#)", "1");
    row("DateDiff months cross one boundary", "DateDiff(\"m\",#1/31/2026#,#2/1/2026#)", "1");
    row("DateDiff quarters", "DateDiff(\"q\",#3/31/2026#,#4/1/2026#)", "1");
    // w counts whole weeks, so 13 days is 1, while ww counts week starts crossed (Sunday by
    // default): Saturday 3 to Sunday 4 January 2026 is 1, and 0 with Monday as the start.
    row("DateDiff whole weeks", "DateDiff(\"w\",#1/1/2026#,#1/14/2026#)", "1");
    row("DateDiff Sundays crossed", "DateDiff(\"ww\",#1/3/2026#,#1/4/2026#)", "1");
    row("DateDiff Mondays crossed", "DateDiff(\"ww\",#1/3/2026#,#1/4/2026#,2)", "0");
    row("DateDiff hours", "DateDiff(\"h\",#1:59#,#2:01#)", "1");
    row("DateDiff minutes", "DateDiff(\"n\",#1/1/2026#,#1/2/2026#)", "1440");
    row("DateDiff seconds beyond Long", "DateDiff(\"s\",#1/1/100#,#1/1/9999#)", "E6");
    row("DateDiff Null", "DateDiff(\"d\",Null,#1/1/2026#)", "=<Null>");
    row("DatePart day of year", "DatePart(\"y\",#2/1/2026#)", "32");
    row("DatePart quarter", "DatePart(\"q\",#8/1/2026#)", "3");
    row("DatePart week containing 1 Jan", "DatePart(\"ww\",#1/3/2026#)", "1");
    row("DatePart week after the first Sunday", "DatePart(\"ww\",#1/4/2026#)", "2");
    row("DatePart first four-day week", "DatePart(\"ww\",#1/1/2027#,2,2)", "53");
    row("DatePart first full week", "DatePart(\"ww\",#1/4/2026#,1,3)", "1");
    row("DatePart weekday Monday first", "DatePart(\"w\",#1/31/2026#,2)", "6");
    // formatting and inspection
    row("FormatNumber without leading zero", "FormatNumber(0.5,2,0)", "=.50");
    row("FormatNumber in parentheses", "FormatNumber(-5,2,-1,-1)", "=(5.00)");
    row("FormatNumber without grouping", "FormatNumber(1234567.891,2,-1,0,0)", "=1234567.89");
    // FormatNumber rounds half away from zero, unlike Round, where 2.5 gives 2.
    row("FormatNumber rounds half away from zero", "FormatNumber(2.5,0)", "=3");
    row("FormatNumber rounds the written digits", "FormatNumber(1.005,2)", "=1.01");
    row("FormatNumber carries into a new digit", "FormatNumber(999.996)", "=1,000.00");
    row("FormatNumber digits below -1", "FormatNumber(1,-2)", "E5");
    // arguments left out between commas take their defaults
    row("FormatNumber lead left out", "FormatNumber(-5, 2, , -1)", "=(5.00)");
    row("FormatNumber lead and parentheses left out", "FormatNumber(1234.5, 0, , , 0)", "=1235");
    row("FormatNumber digits left out", "FormatNumber(1234.567, , 0)", "=1,234.57");
    row("FormatNumber all optional left out", "FormatNumber(0.5, , , , )", "=0.50");
    row("FormatCurrency grouping off after gaps", "FormatCurrency(1234.5, , , , 0)", "=$1234.50");
    row("FormatDateTime format left out", "FormatDateTime(#1/31/2026#, )", "=1/31/2026");
    row("Mid length left out", "Mid(\"Hello\", 2, )", "=ello");
    row("InStr start left out", "InStr(, \"Hello\", \"l\")", "3");
    row("InStr compare left out", "InStr(2, \"Hello\", \"L\", )", "0");
    row("Replace start left out", "Replace(\"aaa\", \"a\", \"b\", , 2)", "=bba");
    row("Split delimiter left out", "UBound(Split(\"a b c\", , 2))", "1");
    row("Round digits left out", "Round(2.5, )", "2");
    row("Weekday first day left out", "Weekday(#1/4/2026#, )", "1");
    row("WeekdayName abbreviation left out", "WeekdayName(1, , 2)", "=Monday");
    // an argument without a default cannot be left out
    row("Left length left out", "Left(\"Hello\", )", "E449");
    row("Left text left out", "Left(, 2)", "E449");
    row("InStr text left out", "InStr(, \"Hello\")", "E449");
    row("DateAdd number left out", "DateAdd(\"d\", , #1/1/2026#)", "E449");
    row("Abs with a second, empty argument", "Abs(1, )", "E450");
    row("FormatCurrency", "FormatCurrency(1234.5)", "=$1,234.50");
    row("FormatCurrency negative", "FormatCurrency(-5)", "=-$5.00");
    // The currency text -$1,234.50 is read back as -1234.5 before doubling.
    row("currency text reads as a number", "FormatCurrency(-1234.5) * 2", "-2469");
    row("FormatPercent", "FormatPercent(0.256)", "=25.60%");
    row("FormatDateTime general", "FormatDateTime(#1/31/2026 3:04:05 PM#)", "=1/31/2026 3:04:05 PM");
    row("FormatDateTime short time", "FormatDateTime(#3:04:05 PM#,4)", "=15:04");
    row("FormatDateTime Null", "FormatDateTime(Null)", "E94");
    row("TypeName of a text", "TypeName(\"a\")", "=String");
    row("TypeName of Nothing", "TypeName(Nothing)", "=Nothing");
    row("TypeName of Empty", "TypeName(Empty)", "=Empty");
    row("IsNumeric of a date", "IsNumeric(#1/1/2026#)", "0");
    row("IsNumeric of an exponent", "IsNumeric(\"1e3\")", "-1");
    // Eval
    row("Eval", "Eval(\"1+2\") * 2", "6");
    // X is 3, so X*2 is 6 and the nested Eval of X+1 is 4; doubled quotes inside the text become
    // single quotes in the inner expression.
    row("Eval sees X", "Eval(\"X*2\")", "6");
    row("Eval inside Eval", "Eval(\"Eval(\"\"X+1\"\")\")", "4");
    row("Eval keeps texts", "Eval(\"\"\"a\"\" & 1\")", "=a1");
    row("Eval of a syntax error", "Eval(\"1+\")", "E1002");
    row("Eval of Null", "Eval(Null)", "E94");
}

void TestScriptEvaluator::keepsTextsAndDatesThroughFunctions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    ScriptEvaluator engine;
    QVERIFY(engine.execute(QStringLiteral("X=3")));
    // = rows compare the engine's own value as text, with Null written as <Null>; other rows go
    // through checkNumber.
    if (expected.startsWith(QLatin1Char('='))) {
        const std::optional<ScriptValue> value = engine.evaluate(expression);
        QVERIFY2(value.has_value(), qPrintable(engine.lastError().description));
        QCOMPARE(QLatin1Char('=') + (value->is(ScriptType::Null) ? QStringLiteral("<Null>") : toText(*value)), expected);
        return;
    }
    checkNumber(engine, expression, expected);
}

void TestScriptEvaluator::describesErrors_data()
{
    // Only the description is compared; errors from a named function add that name in quotes after
    // a colon.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("description");
    QTest::newRow("division by zero") << "2/0"
                                      << "Division by zero";
    QTest::newRow("overflow") << "1e308*10"
                              << "Overflow";
    QTest::newRow("text result") << "\"abc\""
                                 << "Type mismatch";
    QTest::newRow("unknown function") << "foo(1)"
                                      << "Type mismatch: 'foo'";
    QTest::newRow("square root of -1") << "Sqr(-1)"
                                       << "Invalid procedure call or argument";
    QTest::newRow("missing argument") << "Sin()"
                                      << "Wrong number of arguments or invalid property assignment: 'Sin'";
    QTest::newRow("argument left out") << "Left(\"Hello\", )"
                                       << "Argument not optional: 'Left'";
    QTest::newRow("syntax") << "1+"
                            << "Syntax error";
    QTest::newRow("end of statement") << "1 2"
                                      << "Expected end of statement";
    QTest::newRow("parenthesis") << "(1"
                                 << "Expected ')'";
    QTest::newRow("character") << "$"
                               << "Invalid character";
    QTest::newRow("string") << "\"abc"
                            << "Unterminated string constant";
    QTest::newRow("null") << "CDbl(Null)"
                          << "Invalid use of Null";
}

void TestScriptEvaluator::describesErrors()
{
    QFETCH(QString, expression);
    QFETCH(QString, description);
    ScriptEvaluator engine;
    // evaluateNumber must fail, leaving its error in lastError.
    QVERIFY(!engine.evaluateNumber(expression));
    QCOMPARE(engine.lastError().description, description);
}

void TestScriptEvaluator::keepsVariablesBetweenEvaluations()
{
    ScriptEvaluator engine;
    QVERIFY(engine.execute(QStringLiteral("X=4")));
    // x and X name the same variable, so variable names ignore case.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("x^2")), 16.0);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("X*X")), 16.0);
    // A whole number comes back as an Integer and -1.5E-07 as a Double.
    QCOMPARE(engine.variable(QStringLiteral("x")).type(), ScriptType::Integer);
    QVERIFY(engine.execute(QStringLiteral("X=-1.5E-07")));
    QCOMPARE(engine.evaluateNumber(QStringLiteral("X")), -1.5e-7);
    QCOMPARE(engine.variable(QStringLiteral("X")).type(), ScriptType::Double);

    // Another engine has its own X.
    ScriptEvaluator other;
    // An unassigned X in another engine reads as 0, so variables belong to each engine.
    QCOMPARE(other.evaluateNumber(QStringLiteral("X")), 0.0);
}

void TestScriptEvaluator::keepsVariablesAfterFailure()
{
    ScriptEvaluator engine;
    QVERIFY(engine.execute(QStringLiteral("X=2.5")));
    QVERIFY(!engine.evaluateNumber(QStringLiteral("X/0")));
    // A failed assignment leaves the old 2.5 in place.
    QVERIFY(!engine.execute(QStringLiteral("X=1/0")));
    QCOMPARE(engine.lastError().number, 11);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("X")), 2.5);
    // A bare name and an assignment to a function name both fail as statements without touching X.
    QVERIFY(!engine.execute(QStringLiteral("X")));
    QVERIFY(!engine.execute(QStringLiteral("Abs=1")));
    QCOMPARE(engine.evaluateNumber(QStringLiteral("X")), 2.5);
}

void TestScriptEvaluator::randomSequenceBelongsToEachEvaluator()
{
    ScriptEvaluator first;
    ScriptEvaluator second;
    // A fresh engine's first Rnd is this fixed number.
    const double a = *first.evaluateNumber(QStringLiteral("Rnd"));
    QCOMPARE(rounded15(a), QStringLiteral("0.705547511577606"));
    // Rnd(0) repeats the last value returned without moving on.
    QCOMPARE(*first.evaluateNumber(QStringLiteral("Rnd(0)")), a);
    const double b = *first.evaluateNumber(QStringLiteral("Rnd"));
    QVERIFY(b != a);
    QVERIFY(b >= 0 && b < 1);
    // The second engine has its own, fresh sequence.
    QCOMPARE(*second.evaluateNumber(QStringLiteral("Rnd")), a);
}

void TestScriptEvaluator::deepNestingIsAnErrorNotACrash()
{
    const int limit = ScriptParser::kMaxNesting;
    ScriptEvaluator engine;
    // Exactly kMaxNesting parentheses still evaluate, as do that many nested calls.
    const QString atLimit = QString(limit, u'(') + QStringLiteral("7") + QString(limit, u')');
    QCOMPARE(engine.evaluateNumber(atLimit), 7.0);
    const QString calls
        = QStringLiteral("Abs(").repeated(limit) + QStringLiteral("-1") + QString(limit, u')');
    QCOMPARE(engine.evaluateNumber(calls), 1.0);

    // One level over the limit fails the same way as 100000 levels, with Out of stack space.
    for (const int depth : { limit + 1, 100000 }) {
        const QString deep = QString(depth, u'(') + QStringLiteral("7") + QString(depth, u')');
        QVERIFY(!engine.evaluateNumber(deep));
        QCOMPARE(engine.lastError().number, 28);
        QCOMPARE(engine.lastError().description, QStringLiteral("Out of stack space"));
    }
    // Unclosed calls 100000 deep also report the depth error, not a missing parenthesis.
    QVERIFY(!engine.evaluateNumber(QStringLiteral("Abs(").repeated(100000)));
    QCOMPARE(engine.lastError().number, 28);
}

void TestScriptEvaluator::evalNestingIsBounded()
{
    // s1 evaluates s0, s2 evaluates s1, …: each Eval one level deeper.
    const int limit = ScriptEvaluator::kMaxEvalNesting;
    ScriptEvaluator engine;
    QVERIFY(engine.execute(QStringLiteral("s0=0")));
    // Assigns s1 = "Eval(s0)+1", s2 = "Eval(s1)+1" and so on, so each text evaluates the one below
    // it.
    for (int i = 1; i <= limit; ++i)
        QVERIFY(engine.execute(QStringLiteral("s%1=\"Eval(s%2)+1\"").arg(i).arg(i - 1)));
    // Eval(s_k) returns k and runs k+1 nested Evals, so s(limit−1) needs exactly kMaxEvalNesting
    // and succeeds, while s(limit) needs one more and fails.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Eval(s%1)").arg(limit - 1)), double(limit - 1));
    QVERIFY(!engine.evaluateNumber(QStringLiteral("Eval(s%1)").arg(limit)));
    QCOMPARE(engine.lastError().number, 28);

    // A text that evaluates itself stops at the bound, and the engine goes on.
    QVERIFY(engine.execute(QStringLiteral("s=\"Eval(s)\"")));
    // The self-referring text fails at the bound, and the next Eval still works, so the failure
    // leaves the engine usable.
    QVERIFY(!engine.evaluateNumber(QStringLiteral("Eval(s)")));
    QCOMPARE(engine.lastError().description, QStringLiteral("Out of stack space"));
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Eval(\"1+1\")")), 2.0);
}

void TestScriptEvaluator::readsTheClock()
{
    setTodayForTesting(QDate(2026, 1, 31));
    ScriptEvaluator engine;
    // 31 January 2026 is day 46053 counted from 12/30/1899; a date text without a year takes the
    // current one, so 2/14 is 14 days later, 46067.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Date")), 46053.0);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Date()")), 46053.0);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Now>0")), -1.0);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Int(Now) = Date")), -1.0);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Year(Now)")), 2026.0);
    // 31 January 2026 is a Saturday, weekday 7 with Sunday as 1; to 1 March is 29 days, since
    // February 2026 has 28.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Weekday(Date)")), 7.0);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("DateDiff(\"d\", Date, #3/1/2026#)")), 29.0);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("CDate(\"2/14\")")), 46067.0); // this year
    // Only ranges are checked for Time and Timer: a fraction below one day, and seconds below
    // 86400.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Time < 1 And Time >= 0")), -1.0);
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Timer >= 0 And Timer < 86400")), -1.0);
    setTodayForTesting(QDate());
}

void TestScriptEvaluator::followsUsEnglishWhateverTheLocale()
{
    const QLocale before;
    // The default locale becomes German, yet every text below must still use US English forms.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScriptEvaluator engine;
    for (const auto &[expression, text] : { std::pair { "FormatNumber(1234.5)", "1,234.50" },
             std::pair { "CStr(1.5)", "1.5" }, std::pair { "CDate(\"1/2/2026\")", "1/2/2026" },
             std::pair { "FormatDateTime(#1/31/2026#,1)", "Saturday, January 31, 2026" },
             std::pair { "MonthName(3)", "March" } }) {
        const std::optional<ScriptValue> value = engine.evaluate(QString::fromLatin1(expression));
        QVERIFY2(value.has_value(), expression);
        QCOMPARE(toText(*value), QString::fromLatin1(text));
    }
    // The comma is read as a thousands separator, so "1,5" is 15 and the product is 30.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("\"1,5\" * 2")), 30.0);
    // 2/1/2026 is read month first, so the month is February.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Month(\"2/1/2026\")")), 2.0);
    // Restores the default locale saved at the start, so later tests see the usual locale.
    QLocale::setDefault(before);
}

void TestScriptEvaluator::longExpressionsEvaluateWithoutRecursion()
{
    ScriptEvaluator engine;
    // 200000 terms or operators, far beyond the nesting limit, which these forms must handle
    // without recursing once per operator.
    const int n = 200000;
    // 1 plus 199999 further +1 terms gives 200000.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("1") + QStringLiteral("+1").repeated(n - 1)), double(n));
    // An even count of minus signs, 200000, cancels out to 1.
    QCOMPARE(engine.evaluateNumber(QString(n, u'-') + QStringLiteral("1")), 1.0);
    // Not 0 is -1 and Not -1 is 0, so an odd 200001 Nots give -1.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("Not ").repeated(n + 1) + QStringLiteral("0")), -1.0);
    // With ^ read left to right, 2^1^1… stays 2.
    QCOMPARE(engine.evaluateNumber(QStringLiteral("2").repeated(1) + QStringLiteral("^1").repeated(n)), 2.0);
}

QUILLANE_TEST_MAIN(TestScriptEvaluator)
#include "tst_scriptevaluator.moc"
