/*
 * Helpers that let printing tests drive the CUPS sandbox and inspect the PDFs it writes. Every
 * query goes through run, which starts an external tool (the sandbox script, pdfinfo, pdftotext,
 * pdfimages, pdffonts or pdftoppm) and returns its standard output, or an empty string on any
 * failure, so each parser turns empty output into its own "nothing" value. Jobs are found by title
 * in per-queue output folders, whose root is looked up once and cached. The placement checks
 * rasterise page 1 at 600 dpi, draw the window at the same scale, and compare the bounding boxes
 * of dark pixels that darkBox finds in each.
 */
#include "PrintSandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <atomic>

namespace quillane::test {
namespace {

// Waits up to 60 seconds; a program that cannot start, times out, crashes or exits non-zero gives
// an empty string, and standard error is dropped.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString sandboxScript()
{
    return QString::fromLocal8Bit(qgetenv("QUILLANE_SOURCE_DIR")) + QStringLiteral("/scripts/print-sandbox");
}

bool isFinishedPdf(const QString &path)
{
    QFile file(path);
    // Files that cannot be opened or hold fewer than 8 bytes count as unfinished.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    // Only the last 2048 bytes are searched for the %%EOF end marker, so a PDF whose trailer is
    // not yet written is not returned; max keeps the seek at 0 for short files.
    file.seek(std::max<qint64>(0, file.size() - 2048));
    return file.readAll().contains("%%EOF");
}

QStringList pdfsIn(const QString &dir, const QString &title)
{
    QStringList found;
    // QDir::Time sorts newest first, and Reversed turns that into oldest first, the order
    // waitForPdfs returns.
    const QFileInfoList files
        = QDir(dir).entryInfoList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Time | QDir::Reversed);
    // A plain substring test on the file name: a title that is part of another, such as x_1 within
    // x_12, matches both files.
    for (const QFileInfo &info : files)
        if (info.fileName().contains(title))
            found.append(info.absoluteFilePath());
    return found;
}

} // namespace

namespace PrintSandbox {

double marginQueuePoints()
{
    bool ok = false;
    // An unset or non-numeric variable leaves ok false and gives 18 points, which is 0.25 inch at
    // 72 points per inch.
    const double points = qEnvironmentVariable("PRINT_SANDBOX_MARGIN_PT").toDouble(&ok);
    return ok ? points : 18.0;
}

QString notReadyReason()
{
    // A user's own choice of default would override the sandbox's.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    // Queues are checked in kQueues order and only the first problem found is reported; each must
    // be installed and have an output folder.
    for (const QString &queue : kQueues) {
        if (!installed.contains(queue))
            return QStringLiteral("queue %1 missing").arg(queue);
        if (!QFileInfo(outputDir(queue)).isDir())
            return QStringLiteral("no output folder for %1").arg(queue);
    }
    if (QPrinterInfo::defaultPrinterName() != kDefaultQueue)
        return QStringLiteral("default printer is %1").arg(QPrinterInfo::defaultPrinterName());
    return {};
}

QString uniqueTitle(const QString &stem)
{
    // Shared by every caller and atomic, so titles made on different threads of one process still
    // differ in the last field.
    static std::atomic<int> counter { 0 };
    // Example: stem grid in process 4242 gives grid_4242_<ms>_1, then grid_4242_<ms>_2; the
    // milliseconds are taken modulo 100000000, so that field repeats only after about 27.8 hours.
    return QStringLiteral("%1_%2_%3_%4")
        .arg(stem)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(++counter);
}

QString outputDir(const QString &queue)
{
    // Computed on the first call and kept for the whole process; the script is not asked again,
    // even after the fallback was used.
    static QString root;
    if (root.isEmpty()) {
        root = run(sandboxScript(), { QStringLiteral("outdir") }).trimmed();
        if (root.isEmpty())
            root = QStringLiteral("/var/spool/cups-pdf/SANDBOX");
    }
    // The queue name is not checked against kQueues; any name gives root/name.
    return root + QLatin1Char('/') + queue;
}

QStringList waitForPdfs(const QString &queue, const QString &title, int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QStringList finished;
    for (;;) {
        // Rebuilt on every round so no file is counted twice; the result may also hold more than
        // count files.
        finished.clear();
        for (const QString &path : pdfsIn(outputDir(queue), title))
            if (isFinishedPdf(path))
                finished.append(path);
        // The scan comes before the timeout test, so even a timeout of 0 scans once.
        if (finished.size() >= count || timer.elapsed() > timeoutMs)
            return finished;
        QThread::msleep(100);
    }
}

QStringList pdfsWithTitle(const QString &title)
{
    QStringList found;
    // No finish check here, so PDFs still being written are included; results are grouped by queue
    // in kQueues order.
    for (const QString &queue : kQueues)
        found += pdfsIn(outputDir(queue), title);
    return found;
}

int pageCount(const QString &pdf)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto match = pages.match(run(QStringLiteral("pdfinfo"), { pdf }));
    // -1 when pdfinfo fails or prints no Pages: line.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSizeF pageSizePoints(const QString &pdf)
{
    const QRegularExpression size(
        QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"), QRegularExpression::MultilineOption);
    const auto match = size.match(run(QStringLiteral("pdfinfo"), { pdf }));
    // A pdfinfo line such as "Page size: 612 x 792 pts" gives QSizeF(612, 792); a null size when
    // nothing matches.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString text(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
}

QList<PdfWord> words(const QString &pdf)
{
    const QString html
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    // One pattern finds both page starts and word tags in document order, so a running counter can
    // assign each word its page.
    const QRegularExpression tag(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> result;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // Page tags carry no captures; the first one moves page from 0 to 1, so words are numbered
        // from page 1.
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        // The text is taken as it stands between the tags; no entity decoding is done here.
        result.append({ page, match.captured(5), QRectF(topLeft, bottomRight) });
    }
    return result;
}

QList<PdfWord> wordsIn(const QString &pdf, const QRectF &points)
{
    QList<PdfWord> inside;
    // Whole box inside points, so a word crossing the edge is left out, unlike wordsAt, which
    // tests the centre.
    for (const PdfWord &word : words(pdf))
        if (word.page == 1 && points.contains(word.box))
            inside.append(word);
    return inside;
}

int imageCount(const QString &pdf)
{
    // Two header lines, then one line per image.
    const QStringList lines = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf })
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Empty output, or fewer than two lines, gives 0 rather than a negative count.
    return std::max(0, int(lines.size()) - 2);
}

int embeddedFontCount(const QString &pdf)
{
    const QStringList lines
        = run(QStringLiteral("pdffonts"), { pdf }).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int embedded = 0;
    // Starts at 2 to skip the header lines; the pattern needs yes followed by two yes-or-no
    // fields, a yes in the emb column before the sub and uni columns.
    for (int i = 2; i < lines.size(); ++i)
        if (lines.at(i).contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s"))))
            ++embedded;
    return embedded;
}

QImage renderRegion(const QString &pdf, int dpi, const QRect &pixels)
{
    // The folder and the page file go when dir leaves scope, after the image has been read.
    QTemporaryDir dir;
    const QString prefix = dir.path() + QStringLiteral("/page");
    // Page 1 only (-f 1 -l 1), cropped by -x -y -W -H, in grey; -singlefile writes prefix.pgm
    // without a page number.
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-f"),
            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"),
            QString::number(pixels.x()), QStringLiteral("-y"), QString::number(pixels.y()),
            QStringLiteral("-W"), QString::number(pixels.width()), QStringLiteral("-H"),
            QString::number(pixels.height()), QStringLiteral("-singlefile"), pdf, prefix });
    // A failed render leaves no file, so the image is null with size 0x0.
    return QImage(prefix + QStringLiteral(".pgm"));
}

namespace {

constexpr int kDpi = 600;
constexpr int kTolerancePixels = kDpi / 100; // 0.01 inch

QRect twipsAtDpi(const QRect &twips, double originPoints)
{
    // Example: an origin of 18 points is 18 / 72 * 600 = 150 pixels; at 600 / 1440 pixels per twip
    // the field at 1440, 1440 sized 1080 x 285 becomes x and y 750, width 450 and height 118.75,
    // which toAlignedRect widens to 119.
    const double origin = originPoints / 72.0 * kDpi;
    const double scale = double(kDpi) / 1440.0;
    return QRectF(
        origin + twips.x() * scale, origin + twips.y() * scale, twips.width() * scale, twips.height() * scale)
        .toAlignedRect();
}

QImage windowImageAtDpi(QWidget *window)
{
    // At 96 pixels per inch on screen, 600 dpi is 6.25 image pixels per widget pixel; a 489 x 175
    // window gives a 3056 x 1094 image.
    const qreal ratio = qreal(kDpi) / 96.0;
    QImage image((QSizeF(window->size()) * ratio).toSize(), QImage::Format_RGB32);
    // Set so render paints in widget coordinates at the larger scale, then reset to 1 so later
    // code reads raw pixel coordinates.
    image.setDevicePixelRatio(ratio);
    // Areas the widgets leave unpainted then read as white, like paper.
    image.fill(Qt::white);
    window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image.setDevicePixelRatio(1);
    return image;
}

QString describe(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString disagreement(const char *what, const QRect &printed, const QRect &expected)
{
    if (printed.isNull() || expected.isNull())
        return QStringLiteral("%1: nothing found, printed %2, window %3")
            .arg(QLatin1String(what), describe(printed), describe(expected));
    // All four edges must agree within kTolerancePixels; right and bottom are the last pixel
    // inside, so a size difference shows up there.
    if (qAbs(printed.left() - expected.left()) > kTolerancePixels
        || qAbs(printed.top() - expected.top()) > kTolerancePixels
        || qAbs(printed.right() - expected.right()) > kTolerancePixels
        || qAbs(printed.bottom() - expected.bottom()) > kTolerancePixels)
        return QStringLiteral("%1: printed %2, window %3 (pixels at %4 dpi)")
            .arg(QLatin1String(what), describe(printed), describe(expected))
            .arg(kDpi);
    return {};
}

} // namespace

QString misplacement(const QString &pdf, QWidget *window, const QRect &twips, double originPoints)
{
    // A margin small enough to keep the neighbours of a grid cell out.
    const QRect around = twipsAtDpi(twips, 0).adjusted(-3, -3, 3, 3);
    const QImage drawn = windowImageAtDpi(window);
    // The page pixel where window pixel 0,0 lands: the printable area's origin at 600 dpi.
    const QPoint origin = twipsAtDpi({}, originPoints).topLeft();
    const QImage printed = renderRegion(pdf, kDpi, around.translated(origin));
    // A failed render gives a null image, whose size differs from any non-empty region.
    if (printed.size() != around.size())
        return QStringLiteral("page could not be rasterised");

    // The frame: anything but white around the control.
    const QRect frameDrawn = darkBox(drawn, around, 240);
    const QRect place = twipsAtDpi(twips, 0);
    // The window is first checked against the twips, within 1 pixel, so a later difference is laid
    // to the print and not to the window's layout.
    if (qAbs(frameDrawn.left() - place.left()) > 1 || qAbs(frameDrawn.top() - place.top()) > 1)
        return QStringLiteral("window draws the control at %1, not at %2")
            .arg(describe(frameDrawn), describe(place));
    // The printed box is found in render coordinates and shifted by around's corner into window
    // pixels before comparing.
    const QString frame = disagreement(
        "frame", darkBox(printed, printed.rect(), 240).translated(around.topLeft()), frameDrawn);
    if (!frame.isEmpty())
        return frame;

    // The text: dark pixels inside the frame.
    const QRect inside = twipsAtDpi(twips.adjusted(45, 45, -45, -45), 0);
    // The inner region moves into render coordinates for the printed image and the box found moves
    // back, so both boxes are in window pixels.
    return disagreement("text",
        darkBox(printed, inside.translated(-around.topLeft())).translated(around.topLeft()),
        darkBox(drawn, inside));
}

bool blankAt(const QString &pdf, const QRect &twips, double originPoints)
{
    const QRect place = twipsAtDpi(twips, originPoints);
    const QImage printed = renderRegion(pdf, kDpi, place);
    // A page that cannot be rendered counts as not blank; threshold 240 treats anything but
    // near-white as marked.
    return !printed.isNull() && darkBox(printed, printed.rect(), 240).isNull();
}

QList<PdfWord> wordsAt(const QString &pdf, const QRect &twips, double originPoints)
{
    // Twips become points by dividing by 20, the origin being points already: the field at 1440
    // twips with origin 18 gives x 90 points and width 54.
    const QRectF points(originPoints + twips.x() / 20.0, originPoints + twips.y() / 20.0,
        twips.width() / 20.0, twips.height() / 20.0);
    QList<PdfWord> inside;
    for (const PdfWord &word : words(pdf))
        if (word.page == 1 && points.contains(word.box.center()))
            inside.append(word);
    return inside;
}

} // namespace PrintSandbox

QRect darkBox(const QImage &image, const QRect &region, int threshold)
{
    // Converted to 8-bit grey so the threshold compares one value per pixel, whatever the input
    // format.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QRect box;
    // Clipping keeps a region that reaches past the image from reading outside its scanlines.
    const QRect area = region.intersected(grey.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            if (line[x] < threshold)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace quillane::test
