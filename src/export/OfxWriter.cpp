/*
 * Writes an OFX SGML bank statement in three calls. begin emits the header, sign-on and account
 * opening and stores the summary. page emits one STMTTRN per transaction, taking each FITID from
 * m_ids. end closes the transaction list with a LEDGERBAL built from the stored summary, so begin
 * must run before end. Free text passes through escaped, and every date is written at noon.
 */
#include "export/OfxWriter.h"

#include "export/LineText.h"

namespace quillane {
namespace {

constexpr int kNameLength = 32; // NAME is at most 32 characters; MEMO keeps the whole text

// Element text: the markup characters as entities, and no control character
// (ofxdump ends a value at a NUL; a line break would split an element).
QString escaped(const QString &text)
{
    QString result = withControlsShown(text);
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return result;
}

// Noon, so that no time zone moves a posting to another day.
QString dateTime(QDate date)
{
    // A date becomes its eight yyyyMMdd digits followed by 120000, fourteen digits in all.
    return date.toString(QStringLiteral("yyyyMMdd")) + QLatin1String("120000");
}

QString element(const char *name, const QString &value)
{
    // The name fills both the opening and closing tag, and value is inserted as given, so text
    // that may hold markup is escaped by the caller first.
    return QStringLiteral("<%1>%2</%1>\n").arg(QLatin1String(name), value);
}

} // namespace

QByteArray OfxWriter::begin(const ExportSummary &summary)
{
    m_summary = summary;
    // With no first date the list starts at the last date. If neither date is valid, start is
    // invalid and the else branch writes 1970-01-01 for both DTSTART and DTEND.
    const QDate start = summary.firstDate.isValid() ? summary.firstDate : summary.lastDate;
    QString text = QStringLiteral(
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:160\nSECURITY:NONE\nENCODING:UTF-8\nCHARSET:NONE\n"
        "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n");
    text += QStringLiteral("<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n<STATUS>\n<CODE>0</CODE>\n<SEVERITY>INFO</SEVERITY>\n"
                           "</STATUS>\n");
    text += element("DTSERVER", dateTime(summary.lastDate.isValid() ? summary.lastDate : QDate(1970, 1, 1)));
    text += QStringLiteral("<LANGUAGE>ENG</LANGUAGE>\n</SONRS>\n</SIGNONMSGSRSV1>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n"
                           "<TRNUID>1</TRNUID>\n<STATUS>\n<CODE>0</CODE>\n<SEVERITY>INFO</SEVERITY>\n</STATUS>\n"
                           "<STMTRS>\n");
    text += element("CURDEF", summary.currency);
    text += QStringLiteral("<BANKACCTFROM>\n<BANKID>0</BANKID>\n<ACCTID>quillane-register</ACCTID>\n"
                           "<ACCTTYPE>CHECKING</ACCTTYPE>\n</BANKACCTFROM>\n<BANKTRANLIST>\n");
    if (start.isValid()) {
        text += element("DTSTART", dateTime(start));
        text += element("DTEND", dateTime(summary.lastDate));
    } else {
        text += element("DTSTART", dateTime(QDate(1970, 1, 1)));
        text += element("DTEND", dateTime(QDate(1970, 1, 1)));
    }
    return text.toUtf8();
}

QByteArray OfxWriter::page(const PageTransactions &page, const std::optional<Decimal> &)
{
    QString text;
    for (const RegisterTransaction &transaction : page.transactions) {
        const Decimal change = transaction.change();
        // A check number wins over the sign, so a negative change with a check number is CHECK.
        // Otherwise a negative change is DEBIT, and zero or positive is CREDIT.
        const QString type = !transaction.checkNumber.isEmpty() ? QStringLiteral("CHECK")
            : change.isNegative()                               ? QStringLiteral("DEBIT")
                                                                : QStringLiteral("CREDIT");
        text += QStringLiteral("<STMTTRN>\n");
        text += element("TRNTYPE", type);
        text += element("DTPOSTED", dateTime(transaction.date));
        text += element("TRNAMT", change.toString(2));
        text += element("FITID", m_ids.idOf(page, transaction));
        if (!transaction.checkNumber.isEmpty())
            text += element("CHECKNUM", escaped(transaction.checkNumber));
        // An empty description falls back to the page name and row, so NAME and MEMO are never
        // empty; a page named Main at row 7 gives "Main row 7".
        const QString description = transaction.description.isEmpty()
            ? QStringLiteral("%1 row %2").arg(page.name, QString::number(transaction.row))
            : transaction.description;
        QString name = description.left(kNameLength);
        // left() counts UTF-16 units. If unit 32 is a high surrogate, its low half was cut off,
        // and dropping it leaves 31 units that end on a whole character.
        if (name.size() == kNameLength && name.back().isHighSurrogate())
            name.chop(1); // never half a character
        text += element("NAME", escaped(name));
        text += element("MEMO", escaped(description));
        text += QStringLiteral("</STMTTRN>\n");
    }
    return text.toUtf8();
}

QByteArray OfxWriter::end()
{
    QString text = QStringLiteral("</BANKTRANLIST>\n<LEDGERBAL>\n");
    // Reads the summary stored by begin, with the amount fixed at two decimals like TRNAMT.
    text += element("BALAMT", m_summary.finalBalance.toString(2));
    text += element("DTASOF", dateTime(m_summary.lastDate.isValid() ? m_summary.lastDate : QDate(1970, 1, 1)));
    text += QStringLiteral("</LEDGERBAL>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n");
    return text.toUtf8();
}

} // namespace quillane
