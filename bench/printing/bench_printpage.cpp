// Time the program spends putting one register page on a printer: recording
// the window, writing the job, and handing it to CUPS (CUPS's own conversion
// runs afterwards in the scheduler and is not counted).
#include "common/Fonts.h"
#include "printing/WindowPrinter.h"
#include "register/frmCheck2.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quillane;

class bench_PrintPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void recordPage();
    void pageToPdfFile();
    void pageToQueue();

private:
    std::unique_ptr<frmCheck2> m_page;
};

void bench_PrintPage::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    installFontSubstitutions();
    m_page = std::make_unique<frmCheck2>();
    // A full page: every row used.
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        m_page->setFieldText(row, RegisterGrid::Column::CheckNo, QString::number(1000 + row));
        m_page->setFieldText(row, RegisterGrid::Column::Date, QStringLiteral("12/13/2026"));
        m_page->setFieldText(
            row, RegisterGrid::Column::Description, QStringLiteral("Groceries and sundries"));
        m_page->setFieldText(row, RegisterGrid::Column::Payment, QString::number(row * 3.25));
    }
}

void bench_PrintPage::recordPage()
{
    QBENCHMARK
    {
        const QPicture picture = windowPicture(m_page.get());
        QVERIFY(picture.size() > 0);
    }
}

void bench_PrintPage::pageToPdfFile()
{
    QTemporaryDir dir;
    QBENCHMARK
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        QPainter painter(&printer);
        painter.drawPicture(0, 0, windowPicture(m_page.get()));
        QVERIFY(painter.end());
    }
}

void bench_PrintPage::pageToQueue()
{
    const QString queue = QPrinterInfo::defaultPrinterName();
    if (queue.isEmpty())
        QSKIP("no default printer (scripts/print-sandbox start)");
    // One job per run: each iteration would leave a PDF in the queue.
    QBENCHMARK_ONCE
    {
        const PrintResult result = printWindow(m_page.get(), { queue, 1, QStringLiteral("bench_printpage") });
        QVERIFY2(result.ok, qPrintable(result.error));
    }
}

QTEST_MAIN(bench_PrintPage)
#include "bench_printpage.moc"
