#pragma once

#include "pages/DateReading.h"

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

namespace quillane {

// Parses a command's arguments with Qt's parser, but words its mistakes as
// this program always has: `unknown option "--colour"`, or the given text
// for an option left without its value.
class CommandArguments {
public:
    explicit CommandArguments(QCommandLineParser &parser) : m_parser(parser) { }

    // The arguments after the command's own name. False with error() set
    // when they do not parse.
    bool parse(const QString &command, const QStringList &arguments);
    QString error() const { return m_error; }

    // --day-first and --month-first, for every command that reads dates.
    // False with error() set when both are given; order stays empty when
    // neither is.
    static void addDateOrderOptions(QCommandLineParser &parser);
    bool readDateOrder(std::optional<DateOrder> &order);

    // What to say when an option is given without its value.
    void setMissingValueText(const QString &optionName, const QString &text);

private:
    QString typedForm(const QString &optionName, const QStringList &arguments) const;

    QCommandLineParser &m_parser;
    QHash<QString, QString> m_missingValueTexts;
    QString m_error;
};

} // namespace quillane
