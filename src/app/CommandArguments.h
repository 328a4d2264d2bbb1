#pragma once

#include <QCommandLineParser>
#include <QStringList>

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

    // What to say when an option is given without its value.
    void setMissingValueText(const QString &optionName, const QString &text);

private:
    QString typedForm(const QString &optionName, const QStringList &arguments) const;

    QCommandLineParser &m_parser;
    QHash<QString, QString> m_missingValueTexts;
    QString m_error;
};

} // namespace quillane
