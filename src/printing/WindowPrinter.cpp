#include "printing/WindowPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "common/SelectionVisibility.h"
#include "printing/CurrentPrinter.h"

#include <algorithm>

namespace quillane {

QPicture windowPicture(QWidget *window)
{
    QPicture picture;
    const NoSelectionOrCaret plainFields(window); // what is on paper is the text alone
    // Children only: the window's own background would otherwise cover the
    // sheet. Recording into a picture keeps text as text; rendering straight
    // onto the printer would make one page-sized bitmap.
    window->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

PrintResult printWindow(QWidget *window, const PrintJob &job)
{
    // An unknown name would silently turn the printer into a PDF file writer.
    const QPrinterInfo info = QPrinterInfo::printerInfo(job.queue);
    if (job.queue.isEmpty() || info.isNull())
        return { false, QStringLiteral("The printer \"%1\" is not available.").arg(job.queue) };

    const QPicture picture = windowPicture(window);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(job.queue);
    printer.setPageSize(info.defaultPageSize());
    // The origin goes to the queue's real printable area, not Qt's own margins.
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
    printer.setCopyCount(std::clamp(job.copies, kMinCopies, kMaxCopies));
    printer.setDocName(job.title);

    QPainter painter;
    if (!painter.begin(&printer))
        return { false, QStringLiteral("The printer \"%1\" could not start the job.").arg(job.queue) };
    // drawPicture maps the picture's logical resolution onto the printer's.
    painter.drawPicture(0, 0, picture);
    if (!painter.end())
        return { false, QStringLiteral("The job could not be sent to the printer \"%1\".").arg(job.queue) };
    return { true, {} };
}

} // namespace quillane
