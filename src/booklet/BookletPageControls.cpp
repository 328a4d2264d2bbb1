// Builds the controls of a booklet window from the variant's geometry tables.

#include "booklet/BookletGeometry.h"
#include "booklet/BookletPage.h"
#include "booklet/BookletTexts.h"
#include "booklet/CalibrationSlider.h"
#include "booklet/LineControl.h"
#include "booklet/PictureBox.h"
#include "booklet/ShapeControl.h"
#include "booklet/TextArea.h"
#include "booklet/TwipsPlacement.h"
#include "common/Fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>

namespace quillane {
namespace {

// The small standard font of the booklet controls: every label from makeLabel, each line field and
// each scale label use it, and createTexts uses it as the body font of the text areas.
QFont defaultFont()
{
    return classicFont("MS Sans Serif", 8.25);
}

// The object name doubles as the key into the variant's geometry table, so renaming a control
// moves it to another box; text defaults to top-left alignment.
QLabel *makeLabel(QWidget *parent, BookletVariant variant, const QString &name, const QString &text,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(defaultFont());
    label->setAlignment(alignment);
    placeInTwips(label, bookletgeometry::box(variant, name));
    return label;
}

// A frameless single-line field with centred text and a white base colour set through its palette,
// so it shows as a plain white strip in its named box; it starts empty.
QLineEdit *makeLineField(QWidget *parent, BookletVariant variant, const QString &name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(defaultFont());
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    placeInTwips(field, bookletgeometry::box(variant, name));
    return field;
}

// Looks the box up by name and hands it to the namespace-level makeTextArea, which takes a box
// instead of a variant; the text is set as plain text, so any markup characters in it show as
// typed.
QTextEdit *makeTextArea(QWidget *parent, BookletVariant variant, const QString &name, const QString &text,
    const QFont &font, bool centred)
{
    QTextEdit *field
        = quillane::makeTextArea(parent, name, bookletgeometry::box(variant, name), font, centred);
    field->setPlainText(text);
    return field;
}

// Both the artwork resource and the box come from the one name, so the picture shows whatever
// artwork the variant assigns to that name, drawn from the box's top-left corner.
PictureBox *makePicture(QWidget *parent, BookletVariant variant, const QString &name)
{
    auto *picture = new PictureBox(parent);
    picture->setObjectName(name);
    picture->setPicture(bookletgeometry::artwork(variant, name));
    placeInTwips(picture, bookletgeometry::box(variant, name));
    return picture;
}

// No placeInTwips here: setLine makes the widget compute its own geometry from the line's end
// points and width, so the line's coordinates alone decide where it sits.
LineControl *makeLine(QWidget *parent, BookletVariant variant, const QString &name)
{
    auto *line = new LineControl(parent);
    line->setObjectName(name);
    line->setLine(bookletgeometry::line(variant, name));
    return line;
}

// An outline rectangle in the named box that lets mouse events through, used for the slider
// panel's frame and the example frames.
ShapeControl *makeShape(QWidget *parent, BookletVariant variant, const QString &name)
{
    auto *shape = new ShapeControl(parent);
    shape->setObjectName(name);
    placeInTwips(shape, bookletgeometry::box(variant, name));
    return shape;
}

} // namespace

// Qt stacks sibling widgets in creation order, later ones on top, so the order of the steps below
// decides what covers what; Text3 is made first and starts hidden.
void BookletPage::createPageElements()
{
    // The top marker stays shown after a test print and overlaps the page's
    // header, so it lies beneath the artwork: a later Print carries the
    // whole page.
    Text3 = makeLineField(this, m_variant, QStringLiteral("Text3"));
    Text3->hide();

    // The main page artwork; only the Shaded variant gives it a black background and a one-pixel
    // frame, with the artwork drawn inside the frame.
    Picture1 = makePicture(this, m_variant, QStringLiteral("Picture1"));
    if (m_variant == BookletVariant::Shaded) {
        Picture1->setBackground(Qt::black);
        Picture1->setBordered(true);
    }

    // Names pair with stapleMarks by index, e.g. stapleMarks[2] is Picture8; a mark whose name has
    // no artwork shows as a solid black area.
    const char *stapleNames[] = { "Picture6", "Picture7", "Picture8", "Picture9", "Picture10", "Picture11" };
    for (std::size_t i = 0; i < stapleMarks.size(); ++i) {
        stapleMarks[i] = makePicture(this, m_variant, QLatin1String(stapleNames[i]));
        stapleMarks[i]->setBackground(Qt::black);
    }
    // Cut marks are PictureBox widgets named Label25 onward, one per element of cutMarks, e.g.
    // index 2 is Label27.
    for (std::size_t i = 0; i < cutMarks.size(); ++i)
        cutMarks[i] = makePicture(this, m_variant, QStringLiteral("Label%1").arg(25 + i));
    // Upright cut marks are named Picture2 onward, e.g. index 3 is Picture5.
    for (std::size_t i = 0; i < uprightCutMarks.size(); ++i)
        uprightCutMarks[i] = makePicture(this, m_variant, QStringLiteral("Picture%1").arg(2 + i));

    // Made after the marks, so the centred Fold / Staple caption lies above any mark it overlaps.
    Label24 = makeLabel(this, m_variant, QStringLiteral("Label24"), QLatin1String(booklettexts::kFoldStaple),
        Qt::AlignHCenter | Qt::AlignTop);

    // Lines last among the page elements, so the artwork never covers a cut line.
    Line1 = makeLine(this, m_variant, QStringLiteral("Line1"));
    Line2 = makeLine(this, m_variant, QStringLiteral("Line2"));
    Line3 = makeLine(this, m_variant, QStringLiteral("Line3"));
    Line4 = makeLine(this, m_variant, QStringLiteral("Line4"));
    Line5 = makeLine(this, m_variant, QStringLiteral("Line5"));
    // Line5 alone is dash-dot; the other four page lines stay solid.
    Line5->setDashDot(true);
}

// The frame Shape5 is made before the slider and its labels, so it lies beneath them; the page
// follows the slider both through actionTriggered and through its own event filter.
void BookletPage::createSliderPanel()
{
    Shape5 = makeShape(this, m_variant, QStringLiteral("Shape5"));

    Slider1 = new CalibrationSlider(this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // One step per calibration position, 0 to kPositionCount - 1; Page Up and Page Down jump five
    // positions.
    Slider1->setRange(0, calibration::kPositionCount - 1);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    // position 0 at the top; Up and the wheel move the thumb up
    Slider1->setInvertedAppearance(true);
    Slider1->setInvertedControls(true);
    Slider1->setTickPosition(QSlider::TicksBothSides);
    Slider1->setTickInterval(1);
    // Starts at the centre, the no-offset position; setValue does not emit actionTriggered, so
    // this and any later programmatic setValue arm no layout pass.
    Slider1->setValue(calibration::kCentrePosition);
    Slider1->setMouseTracking(true);
    // With mouse tracking on, the page's event filter receives mouse moves over the slider even
    // when no button is held.
    Slider1->installEventFilter(this);
    placeInTwips(Slider1, bookletgeometry::box(m_variant, QStringLiteral("Slider1")));
    // Any change the user makes with the mouse, the keyboard or the wheel
    // lays the page out for the new position.
    connect(Slider1, &QSlider::actionTriggered, this, &BookletPage::armLayoutPass);

    // One label per position, texted by calibration::offsetText, placed by the variant's scale
    // geometry and appended to scaleLabels in position order.
    for (int position = 0; position < calibration::kPositionCount; ++position) {
        auto *label = new QLabel(calibration::offsetText(position), this);
        label->setObjectName(QStringLiteral("scaleLabel%1").arg(position));
        label->setFont(defaultFont());
        placeInTwips(label, bookletgeometry::scaleLabel(m_variant, position));
        scaleLabels.append(label);
    }
    Label240 = makeLabel(this, m_variant, QStringLiteral("Label240"), QLatin1String(booklettexts::kUp));
    Label1 = makeLabel(this, m_variant, QStringLiteral("Label1"), QLatin1String(booklettexts::kDown));

    // The inch labels come from a fixed table giving each its name and text, in a smaller font
    // than the rest of the panel.
    for (const bookletgeometry::InchLabel &inch : bookletgeometry::kInchLabels) {
        auto *label = new QLabel(QLatin1String(inch.text), this);
        label->setObjectName(QLatin1String(inch.name));
        label->setFont(classicFont("Small Fonts", 6.75));
        placeInTwips(label, bookletgeometry::inchLabel(m_variant, inch));
        inchLabels.append(label);
    }

    // The offset field is made last in the panel, so it lies above the frame and the scale.
    Text1 = makeLineField(this, m_variant, QStringLiteral("Text1"));
}

// Only the title and the instructions get larger fonts; the centred flag is set per area, with
// notes, loading, trimming and the directions body not centred.
void BookletPage::createTexts()
{
    using namespace booklettexts;
    const QFont normal = defaultFont();
    Text2 = makeTextArea(this, m_variant, QStringLiteral("Text2"), QLatin1String(kTitle),
        classicFont("MS Sans Serif", 18), true);
    Text100 = makeTextArea(this, m_variant, QStringLiteral("Text100"), QLatin1String(kInstructions),
        classicFont("MS Sans Serif", 12), true);
    Text4 = makeTextArea(
        this, m_variant, QStringLiteral("Text4"), QLatin1String(notes(m_variant)), normal, false);

    // The six direction areas fill directions[0..5] as Text300 to Text305 in order; Text304 is the
    // heading in the larger font and Text305 its body.
    directions[0]
        = makeTextArea(this, m_variant, QStringLiteral("Text300"), QLatin1String(kPrintTwenty), normal, true);
    directions[1]
        = makeTextArea(this, m_variant, QStringLiteral("Text301"), QLatin1String(kLoadBack), normal, false);
    directions[2] = makeTextArea(
        this, m_variant, QStringLiteral("Text302"), QLatin1String(kTrimAndFold), normal, false);
    directions[3]
        = makeTextArea(this, m_variant, QStringLiteral("Text303"), QLatin1String(kFinished), normal, true);
    directions[4] = makeTextArea(this, m_variant, QStringLiteral("Text304"), QLatin1String(kDirectionsTitle),
        classicFont("MS Sans Serif", 12, true), true);
    directions[5]
        = makeTextArea(this, m_variant, QStringLiteral("Text305"), QLatin1String(kDirections), normal, false);
}

// Four frames, sixteen guide lines (Line6 to Line21), six pictures (Picture12 to Picture17) and
// eight captions, made in that order, so the captions lie above the pictures and the pictures
// above the lines; the line names continue after the page's Line1 to Line5.
void BookletPage::createExamplePanel()
{
    for (int i = 1; i <= 4; ++i)
        exampleFrames.append(makeShape(this, m_variant, QStringLiteral("Shape%1").arg(i)));
    for (int i = 6; i <= 21; ++i)
        guideLines.append(makeLine(this, m_variant, QStringLiteral("Line%1").arg(i)));
    for (int i = 12; i <= 17; ++i)
        examplePictures.append(makePicture(this, m_variant, QStringLiteral("Picture%1").arg(i)));
    // Caption i is Label200 + i with text kExampleCaptions[i], so the bound of 8 has to match the
    // table's eight entries.
    for (int i = 0; i < 8; ++i) {
        exampleCaptions.append(makeLabel(this, m_variant, QStringLiteral("Label%1").arg(200 + i),
            QLatin1String(booklettexts::kExampleCaptions[i]), Qt::AlignHCenter | Qt::AlignTop));
    }
}

void BookletPage::createOtherControls()
{
    // Only the Shaded variant creates Label2 and Restxt; for the other variant this method leaves
    // them as they were. Restxt starts with empty text.
    if (m_variant == BookletVariant::Shaded) {
        Label2 = makeLabel(
            this, m_variant, QStringLiteral("Label2"), QLatin1String(booklettexts::kScreenResolution));
        Restxt = makeLabel(this, m_variant, QStringLiteral("Restxt"), QString());
        // Both labels draw their text in light grey through the WindowText palette role.
        for (QLabel *label : { Label2, Restxt }) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
            label->setPalette(palette);
        }
    }

    // The button gets only its name and box here; it has no text of its own.
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeInTwips(Command1, bookletgeometry::box(m_variant, QStringLiteral("Command1")));
}

} // namespace quillane
