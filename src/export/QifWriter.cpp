#include "export/QifWriter.h"

#include "export/LineText.h"

namespace quillane {
namespace {

// A field is its letter and one line of text: no text can end the line, so
// none can start another field or the record's "^".
QString field(char letter, const QString &text)
{
    return QLatin1Char(letter) + withControlsShown(text) + QLatin1Char('\n');
}

} // namespace

QByteArray QifWriter::begin(const ExportSummary &)
{
    return QByteArrayLiteral("!Type:Bank\n");
}

QByteArray QifWriter::page(const PageTransactions &page, const std::optional<Decimal> &)
{
    QString text;
    for (const RegisterTransaction &transaction : page.transactions) {
        text += field('D', transaction.date.toString(QStringLiteral("MM/dd/yyyy")));
        text += field('T', transaction.change().toString(2));
        if (transaction.cleared)
            text += field('C', QStringLiteral("*"));
        if (!transaction.checkNumber.isEmpty())
            text += field('N', transaction.checkNumber);
        if (!transaction.description.isEmpty())
            text += field('P', transaction.description);
        text += field('M', QStringLiteral("%1 row %2").arg(page.name, QString::number(transaction.row)));
        text += QStringLiteral("^\n");
    }
    return text.toUtf8();
}

QByteArray QifWriter::end()
{
    return {};
}

} // namespace quillane
