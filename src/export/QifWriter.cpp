#include "export/QifWriter.h"

namespace quillane {

QByteArray QifWriter::begin(const ExportSummary &)
{
    return QByteArrayLiteral("!Type:Bank\n");
}

QByteArray QifWriter::page(const PageTransactions &page, const std::optional<Decimal> &)
{
    QString text;
    for (const RegisterTransaction &transaction : page.transactions) {
        text += QLatin1Char('D') + transaction.date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\n');
        text += QLatin1Char('T') + transaction.change().toString(2) + QLatin1Char('\n');
        if (!transaction.checkNumber.isEmpty())
            text += QLatin1Char('N') + transaction.checkNumber + QLatin1Char('\n');
        if (!transaction.description.isEmpty())
            text += QLatin1Char('P') + transaction.description + QLatin1Char('\n');
        text += QStringLiteral("M%1 row %2\n^\n").arg(page.name).arg(transaction.row);
    }
    return text.toUtf8();
}

QByteArray QifWriter::end()
{
    return {};
}

} // namespace quillane
