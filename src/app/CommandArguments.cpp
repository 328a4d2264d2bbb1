/*
 * Wraps a QCommandLineParser and rewords its failures for this program's commands. The caller adds
 * its options to the parser, including the date-order pair from addDateOrderOptions, registers
 * texts for options left without values, and then calls parse; readDateOrder reads the parsed
 * options afterwards. Each parse clears the last error, and every false return sets error().
 * typedForm finds how an option was spelled on the command line, so messages show the user's own
 * spelling.
 */
#include "app/CommandArguments.h"

namespace quillane {

void CommandArguments::addDateOrderOptions(QCommandLineParser &parser)
{
    parser.addOptions({QCommandLineOption(QStringLiteral("day-first")), QCommandLineOption(QStringLiteral("month-first"))});
}

bool CommandArguments::readDateOrder(std::optional<DateOrder> &order)
{
    const bool dayFirst = m_parser.isSet(QStringLiteral("day-first"));
    const bool monthFirst = m_parser.isSet(QStringLiteral("month-first"));
    if (dayFirst && monthFirst) {
        m_error = QStringLiteral("--day-first and --month-first exclude each other");
        return false;
    }
    // When neither option is set, order is left as it was, so a value the caller put there stays.
    if (dayFirst)
        order = DateOrder::DayFirst;
    else if (monthFirst)
        order = DateOrder::MonthFirst;
    return true;
}

void CommandArguments::setMissingValueText(const QString &optionName, const QString &text)
{
    m_missingValueTexts.insert(optionName, text);
}

bool CommandArguments::parse(const QString &command, const QStringList &arguments)
{
    m_error.clear();
    // The command goes first because Qt's parser takes the first argument as the program's name.
    if (m_parser.parse(QStringList {command} + arguments))
        return true;
    const QStringList unknown = m_parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // Only the first unknown option is reported, spelled as typed.
        m_error = QStringLiteral("unknown option \"%1\"").arg(typedForm(unknown.first(), arguments));
        return false;
    }
    // Qt's only other complaint is an option without its value (or a value
    // after an option that takes none).
    for (auto it = m_missingValueTexts.cbegin(); it != m_missingValueTexts.cend(); ++it) {
        const QString typed = typedForm(it.key(), arguments);
        const qsizetype at = arguments.lastIndexOf(typed);
        // An option with a registered text that is the last argument and has no "=value" counts as
        // missing its value: "--output" at the end gives that option's text.
        if (at == arguments.size() - 1 && (!typed.contains(QLatin1Char('=')))) {
            m_error = it.value();
            return false;
        }
    }
    // Any other failure uses Qt's text, first letter lowered and a final period dropped, to match
    // the wording above.
    m_error = m_parser.errorText();
    if (!m_error.isEmpty())
        m_error[0] = m_error.at(0).toLower();
    if (m_error.endsWith(QLatin1Char('.')))
        m_error.chop(1);
    return false;
}

QString CommandArguments::typedForm(const QString &optionName, const QStringList &arguments) const
{
    // One-letter names take one dash and longer names two: "h" gives "-h", "format" gives
    // "--format".
    const QString prefix = optionName.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
    const QString plain = prefix + optionName;
    for (const QString &argument : arguments) {
        // Words after "--" are positional, so they never count as the option.
        if (argument == QLatin1String("--"))
            break;
        if (argument == plain || argument.startsWith(plain + QLatin1Char('=')))
            return argument.section(QLatin1Char('='), 0, 0);
    }
    // When the option is not found as typed, the plain dashed form is used.
    return plain;
}

} // namespace quillane
