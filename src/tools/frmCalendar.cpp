/*
 * Builds a self-deleting window that shows one month as a grid of day labels, chosen through a
 * month list, a year list and four arrow buttons. The constructor creates every widget, fills both
 * lists and selects the current month with listSelected muted by m_loading, then draws once. After
 * that, any index change in either list runs listSelected, which reads both lists into the shown
 * month and redraws. drawGrid hides cells with no day, marks today's cell and emits gridDrawn.
 */
#include "tools/frmCalendar.h"

#include "common/Clock.h"
#include "common/Fonts.h"
#include "common/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// Resources of a static library must be registered by name, outside any namespace.
static void registerToolsResources()
{
    Q_INIT_RESOURCE(tools);
}

namespace quillane {
namespace {

using namespace CalendarLayout;

QRect rectOf(const Box &box)
{
    return twipsRect(box.left, box.top, box.width, box.height);
}

// setPalette takes a whole palette, so the current one is copied and only one role changes; the
// widget's other colours stay as they were.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(role, colour);
    widget->setPalette(p);
}

} // namespace

frmCalendar::frmCalendar(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    registerToolsResources();
    setObjectName(QStringLiteral("frmCalendar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mini Calendar"));
    resize(twipsSize(kWindowWidth, kWindowHeight));
    createControls();
    createGrid();

    // Set before the lists are filled: adding the first year item already changes YearList's
    // index, and listSelected would then draw with an empty MonthList, whose value reads as 0. The
    // two setCurrentIndex calls below are muted the same way, so the grid is drawn once, at the
    // end.
    m_loading = true;
    fillLists();
    const QDate today = quillane::today();
    m_shownYear = today.year();
    m_shownMonth = today.month();
    MonthList->setCurrentIndex(MonthList->findData(m_shownMonth));
    YearList->setCurrentIndex(YearList->findData(m_shownYear));
    m_loading = false;
    drawGrid();
}

void frmCalendar::createControls()
{
    auto label = [this](const Box &box, const QString &text, const QFont &font) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(box.name));
        l->setGeometry(rectOf(box));
        l->setFont(font);
        return l;
    };
    MonthYearLabel = label(kMonthYearLabel, {}, classicFont("Arial", 14.25, true));
    setColour(MonthYearLabel, QPalette::WindowText, Qt::black);
    Label8 = label(kLabel8, QStringLiteral("Month"), classicFont("MS Sans Serif", 12));
    Label8->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label9 = label(kLabel9, QStringLiteral("Year"), classicFont("MS Sans Serif", 12));
    Label9->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // Plain containers for the arrow pairs; the arrows are their children, so arrow Boxes are
    // placed relative to Picture1 or Picture2, not to the window.
    auto picture = [this](const Box &box) {
        auto *p = new QWidget(this);
        p->setObjectName(QString::fromLatin1(box.name));
        p->setGeometry(rectOf(box));
        return p;
    };
    Picture1 = picture(kPicture1);
    Picture2 = picture(kPicture2);
    Monthup = createArrow(Picture1, kMonthup, kArrowUpPicture);
    MonthDn = createArrow(Picture1, kMonthDn, kArrowDownPicture);
    YearUp = createArrow(Picture2, kYearUp, kArrowUpPicture);
    YearDn = createArrow(Picture2, kYearDn, kArrowDownPicture);

    // Read-only list with the button colour as its field background and navy text; changes made by
    // select and the constructor reach listSelected too, not only the user's choices.
    auto list = [this](const Box &box) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(box.name));
        c->setGeometry(rectOf(box));
        c->setEditable(false);
        QPalette p = c->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        p.setColor(QPalette::Text, QColor::fromRgb(kNavy));
        p.setColor(QPalette::ButtonText, QColor::fromRgb(kNavy));
        c->setPalette(p);
        connect(c, &QComboBox::currentIndexChanged, this, &frmCalendar::listSelected);
        return c;
    };
    MonthList = list(kMonthList);
    YearList = list(kYearList);
    // A list's spoken name is its current entry; the label says which list it is.
    Label8->setBuddy(MonthList);
    Label9->setBuddy(YearList);
    Monthup->setAccessibleName(QStringLiteral("Next month"));
    MonthDn->setAccessibleName(QStringLiteral("Previous month"));
    YearUp->setAccessibleName(QStringLiteral("Next year"));
    YearDn->setAccessibleName(QStringLiteral("Previous year"));

    // Each arrow reads year and month from the lists, not from m_shownYear or m_shownMonth, and
    // names the list that takes focus afterwards: the year list for year arrows, the month list
    // for month arrows.
    connect(YearUp, &QPushButton::clicked, this,
        [this] { select(CalendarMonth::yearUp(listValue(YearList), listValue(MonthList)), YearList); });
    connect(YearDn, &QPushButton::clicked, this,
        [this] { select(CalendarMonth::yearDown(listValue(YearList), listValue(MonthList)), YearList); });
    connect(Monthup, &QPushButton::clicked, this,
        [this] { select(CalendarMonth::monthUp(listValue(YearList), listValue(MonthList)), MonthList); });
    connect(MonthDn, &QPushButton::clicked, this,
        [this] { select(CalendarMonth::monthDown(listValue(YearList), listValue(MonthList)), MonthList); });
}

// The button is a child of the given container, so box is measured inside it; NoFocus keeps a
// click from taking focus, which select then hands to a list.
QPushButton *frmCalendar::createArrow(QWidget *picture, const Box &box, const char *pictureFile)
{
    auto *button = new QPushButton(picture);
    button->setObjectName(QString::fromLatin1(box.name));
    button->setGeometry(rectOf(box));
    button->setIcon(QIcon(QString::fromLatin1(pictureFile)));
    button->setIconSize(QSize(6, 5));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void frmCalendar::createGrid()
{
    Picture3 = new QWidget(this);
    Picture3->setObjectName(QString::fromLatin1(kPicture3.name));
    Picture3->setGeometry(rectOf(kPicture3));
    // Needed for the Window colour to be painted at all; the grid takes the Base colour.
    Picture3->setAutoFillBackground(true);
    setColour(Picture3, QPalette::Window, palette().color(QPalette::Base));

    const QFont headingFont = classicFont("Arial Narrow", 8.25);
    for (int column = 0; column < CalendarMonth::kColumns; ++column) {
        auto *heading = new QLabel(QString::fromLatin1(kHeadings[column]), Picture3);
        heading->setObjectName(QStringLiteral("Label%1").arg(column + 1));
        heading->setGeometry(twipsRect(column * kColumnStep, kHeadingTop, kHeadingWidth, kHeadingHeight));
        heading->setFont(headingFont);
        setColour(heading, QPalette::WindowText,
            column == 0 ? QColor::fromRgb(kSundayHeading) : palette().color(QPalette::WindowText));
        Label[column] = heading;
    }

    const QFont dayFont = classicFont("MS Sans Serif", 8.25, true);
    // Cells run row by row: cell 9 is row 1, column 2, placed at kCellLeft + 2 × kColumnStep
    // across and kCellTops[1] down.
    for (int cell = 0; cell < CalendarMonth::kCellCount; ++cell) {
        const int row = cell / CalendarMonth::kColumns;
        const int column = cell % CalendarMonth::kColumns;
        auto *day = new QLabel(Picture3);
        day->setObjectName(QStringLiteral("dateLabel(%1)").arg(cell));
        day->setGeometry(
            twipsRect(kCellLeft + column * kColumnStep, kCellTops[row], kCellWidth, kCellHeight));
        day->setFont(dayFont);
        day->setAutoFillBackground(true);
        setColour(day, QPalette::WindowText,
            column == 0 ? QColor::fromRgb(kSundayDays) : palette().color(QPalette::WindowText));
        dateLabel[cell] = day;
    }
}

// Each item's text and data are the same number, so findData on the value and listValue on the
// text agree; months run 1 to 12.
void frmCalendar::fillLists()
{
    for (int year = CalendarMonth::kFirstYear; year <= CalendarMonth::kLastYear; ++year)
        YearList->addItem(QString::number(year), year);
    for (int month = 1; month <= 12; ++month)
        MonthList->addItem(QString::number(month), month);
}

// Parses the shown text; with no current item the text is empty and toInt gives 0.
int frmCalendar::listValue(const QComboBox *list) const
{
    return list->currentText().toInt();
}

void frmCalendar::listSelected()
{
    if (m_loading)
        return;
    m_shownYear = listValue(YearList);
    m_shownMonth = listValue(MonthList);
    drawGrid();
}

void frmCalendar::select(const std::vector<CalendarMonth::Selection> &selections, QComboBox *focusList)
{
    // Each selection redraws, as choosing in the list by hand does.
    for (const CalendarMonth::Selection &s : selections) {
        QComboBox *list = s.list == CalendarMonth::Selection::List::Month ? MonthList : YearList;
        // Only a selection that moves a list's index emits currentIndexChanged; one that leaves it
        // in place changes nothing.
        list->setCurrentIndex(list->findData(s.value));
    }
    focusList->setFocus();
}

void frmCalendar::drawGrid()
{
    const CalendarMonth month(m_shownYear, m_shownMonth);
    MonthYearLabel->setText(month.caption());
    const QColor cellColour = palette().color(QPalette::Midlight); // the 3D-light colour
    // Every shown cell is reset to cellColour first, so today's colour from an earlier month does
    // not stay on a cell; today's cell is then painted over it.
    for (int cell = 0; cell < CalendarMonth::kCellCount; ++cell) {
        QLabel *label = dateLabel[cell];
        const int day = month.dayInCell(cell);
        if (day == 0) {
            label->hide();
            continue;
        }
        label->setText(CalendarMonth::dayText(day));
        setColour(label, QPalette::Window, cellColour);
        label->show();
    }
    // A negative result means today is not in the shown month, and no cell is marked.
    const int todayCell = month.todayCell(today());
    if (todayCell >= 0)
        setColour(dateLabel[todayCell], QPalette::Window, QColor::fromRgb(kToday));
    emit gridDrawn(m_shownYear, m_shownMonth);
}

} // namespace quillane
