/*
 * Builds a booklet page window and runs its two deferred passes. Timer1 drives the layout pass,
 * which places the page elements for the slider position and writes the offset text. Timer3 drives
 * the restore pass, which places them from the offset text already in Text1. Mouse movement over
 * the window or the slider arms the layout pass. When a CalibrationOffset is shared, each pass
 * publishes its position there, and followOffset mirrors changes coming from the other window.
 * m_publishing keeps the window from reacting to its own change.
 */
#include "booklet/BookletPage.h"

#include "booklet/BookletGeometry.h"
#include "booklet/BookletSpokenNames.h"
#include "booklet/BookletTexts.h"
#include "booklet/CalibrationOffset.h"
#include "booklet/LineControl.h"
#include "booklet/PictureBox.h"
#include "booklet/ResolutionCheck.h"
#include "booklet/TwipsPlacement.h"
#include "common/MessageBoxes.h"
#include "common/WidgetColours.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>

// Resources live in this static library; make sure the linker keeps them.
static void initBookletResources()
{
    // The macro sets up the resource named "booklet" at global scope, which is why it is called
    // from a function outside namespace quillane.
    Q_INIT_RESOURCE(booklet);
}

namespace quillane {
namespace {
// Used by both passes. Arming while a pass is pending does not restart the timer, so a burst of
// mouse moves produces one pass, 100 ms after the first move rather than after the last.
constexpr int kPassDelayMs = 100;
} // namespace

BookletPage::BookletPage(BookletVariant variant, QWidget *parent)
    : FramePage(parent)
    , m_variant(variant)
    , m_frameCaption(QLatin1String(booklettexts::kFrameCaption))
{
    initBookletResources();
    setWindowTitle(QLatin1String(booklettexts::kFrameCaption));
    placeInTwips(this, bookletgeometry::kWindow);
    fillBackground(this, Qt::white);
    setMouseTracking(true);

    createExamplePanel();
    createTexts();
    createPageElements();
    createSliderPanel();
    createOtherControls();
    createMenus();
    applySpokenNames(this, bookletnames::kBookletPage);
    applySpokenNames(this, &bookletnames::kOffsetText, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single-shot, so each arming yields at most one layout pass.
    Timer1->setSingleShot(true);
    Timer1->setInterval(kPassDelayMs);
    connect(Timer1, &QTimer::timeout, this, &BookletPage::runLayoutPass);

    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setSingleShot(true);
    Timer3->setInterval(kPassDelayMs);
    connect(Timer3, &QTimer::timeout, this, &BookletPage::runRestorePass);

    // By default the size comes from the window's current screen, or is an empty QSize while the
    // widget has none. setScreenSizeSource can replace this source.
    m_screenSize = [this] {
        const QScreen *s = screen();
        return s ? s->size() : QSize();
    };

    // a new window lays itself out for the centre position
    Timer1->start();
}

BookletPage::~BookletPage() = default;

void BookletPage::activate()
{
    // This runs each time the page is activated, so the caption and the title text are put back
    // even if something else changed them meanwhile.
    requestFrameCaption(QLatin1String(booklettexts::kFrameCaption));
    Text2->setPlainText(QLatin1String(booklettexts::kTitle));
    Text2->show();
    if (m_variant == BookletVariant::Shaded)
        checkScreenResolution();
}

void BookletPage::armLayoutPass()
{
    // The isActive check is what keeps a pending pass from being pushed back by further arming.
    if (!Timer1->isActive())
        Timer1->start();
}

void BookletPage::armRestorePass()
{
    if (!Timer3->isActive())
        Timer3->start();
}

void BookletPage::setScreenSizeSource(std::function<QSize()> source)
{
    m_screenSize = std::move(source);
}

void BookletPage::requestFrameCaption(const QString &caption)
{
    m_frameCaption = caption;
    emit frameCaptionRequested(caption);
}

void BookletPage::closeEvent(QCloseEvent *event)
{
    // The unshaded window closes only with the frame, and that ends the run.
    if (m_variant == BookletVariant::Unshaded)
        emit exitRequested();
    FramePage::closeEvent(event);
}

void BookletPage::mouseMoveEvent(QMouseEvent *event)
{
    armLayoutPass();
    FramePage::mouseMoveEvent(event);
}

bool BookletPage::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse moves over the slider go to Slider1, not to this page, so they are caught here to arm
    // the layout pass. The event is still passed on so the slider keeps working.
    if (watched == Slider1 && event->type() == QEvent::MouseMove)
        armLayoutPass();
    return FramePage::eventFilter(watched, event);
}

void BookletPage::shareCalibration(CalibrationOffset *offset)
{
    // Only connections from the old offset to this window are dropped, so other receivers of the
    // old offset keep theirs.
    if (m_offset)
        disconnect(m_offset, nullptr, this, nullptr);
    m_offset = offset;
    // With no shared offset, the window keeps laying out from its own slider, and publishOffset
    // does nothing.
    if (!offset)
        return;
    connect(offset, &CalibrationOffset::changed, this, &BookletPage::followOffset);
    followOffset();
    // The shared offset is laid out now; a pending pass would only undo a
    // restored placement.
    Timer1->stop();
}

void BookletPage::runLayoutPass()
{
    // The slider value indexes the variant's layout table directly. This pass also moves Text3,
    // and it reports the change as Moved.
    const int position = Slider1->value();
    applyPlacement(calibration::layoutRow(m_variant, position), true);
    Text1->setText(calibration::offsetText(position));
    publishOffset(position, false);
}

void BookletPage::runRestorePass()
{
    const QString text = Text1->text();
    // If the text is not one of the 21 offset texts, nothing moves, and neither the slider nor the
    // shared offset changes. For example, "-3" corresponds to position 13, because offset = 10 -
    // position.
    const std::optional<PagePlacement> placement = calibration::restoreRow(m_variant, text);
    if (!placement)
        return;
    applyPlacement(*placement, false);
    // setValue is no user action, so this does not arm the layout pass: the
    // restored placement holds until the next mouse movement or slider use
    const int position = *calibration::positionForOffsetText(text);
    Slider1->setValue(position);
    publishOffset(position, true);
}

void BookletPage::publishOffset(int position, bool restored)
{
    if (!m_offset)
        return;
    // set emits changed, which reaches this window's own followOffset. The flag makes that call
    // return at once instead of applying the placement a second time.
    m_publishing = true;
    m_offset->set(position, restored ? CalibrationOffset::Source::Restored : CalibrationOffset::Source::Moved);
    m_publishing = false;
}

// The other window moved the offset: this one stands as if it had been
// moved (or restored) here.
void BookletPage::followOffset()
{
    if (m_publishing || !m_offset)
        return;
    const int position = m_offset->position();
    Slider1->setValue(position);
    Text1->setText(calibration::offsetText(position));
    // A Moved offset is laid out the way the layout pass would do it, including Text3. A Restored
    // offset uses the restore row and leaves Text3 where it is, just as runRestorePass does.
    if (m_offset->source() == CalibrationOffset::Source::Moved)
        applyPlacement(calibration::layoutRow(m_variant, position), true);
    else
        applyPlacement(*calibration::restoreRow(m_variant, Text1->text()), false);
}

void BookletPage::applyPlacement(const PagePlacement &placement, bool moveTopMarker)
{
    moveTopInTwips(Picture1, placement.pageTop);
    // Line1 shares pageTop with Picture1, so the top cut line stays on the page image's top edge.
    Line1->setY(placement.pageTop);
    Line2->setY(placement.bottomCutLine);
    Line5->setY(placement.foldLine);
    for (PictureBox *mark : stapleMarks) {
        // The middle pair is picked out by object name, so it takes middleStaples whatever its
        // place in stapleMarks.
        const bool middle = mark->objectName() == QLatin1String("Picture6")
            || mark->objectName() == QLatin1String("Picture9");
        moveTopInTwips(mark, middle ? placement.middleStaples : placement.staples);
    }
    // This relies on the order of cutMarks: entries 0 and 1 are the top pair, and entries 2 and 3
    // are the bottom pair.
    moveTopInTwips(cutMarks[0], placement.topCutMarks);
    moveTopInTwips(cutMarks[1], placement.topCutMarks);
    moveTopInTwips(cutMarks[2], placement.bottomCutMarks);
    moveTopInTwips(cutMarks[3], placement.bottomCutMarks);
    moveTopInTwips(Label24, placement.foldLabel);
    if (moveTopMarker)
        moveTopInTwips(Text3, placement.topMarker);
}

void BookletPage::checkScreenResolution()
{
    // The resolution text is shown for every screen size. The frame size depends only on the
    // width, and when no size fits, the user gets a message instead.
    const QSize screenPixels = m_screenSize();
    Restxt->setText(resolution::resolutionText(screenPixels));
    if (const std::optional<QSize> frame = resolution::frameSizeForScreenWidth(screenPixels.width()))
        emit frameSizeRequested(frame->width(), frame->height());
    else
        showMessage(this, QLatin1String(resolution::kTooSmallMessage));
}

} // namespace quillane
