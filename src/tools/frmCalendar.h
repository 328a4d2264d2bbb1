#pragma once

#include "tools/CalendarLayout.h"
#include "tools/CalendarMonth.h"

#include <QWidget>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace quillane {

// "Mini Calendar": one month as a grid of day cells, chosen with two lists
// and four arrows; today's cell is light green. For looking only. The window
// deletes itself when closed.
class frmCalendar : public QWidget {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget *parent = nullptr);

    int shownYear() const { return m_shownYear; }
    int shownMonth() const { return m_shownMonth; }

    QLabel *MonthYearLabel;
    QLabel *Label8; // "Month"
    QLabel *Label9; // "Year"
    QWidget *Picture1;
    QWidget *Picture2;
    QWidget *Picture3;
    QPushButton *Monthup;
    QPushButton *MonthDn;
    QPushButton *YearUp;
    QPushButton *YearDn;
    QComboBox *MonthList;
    QComboBox *YearList;
    std::array<QLabel *, 7> Label {}; // Label1..Label7, the weekday headings
    std::array<QLabel *, 42> dateLabel {}; // the day cells, 7 × row + column

signals:
    // After every drawing of the grid.
    void gridDrawn(int year, int month);

private:
    void createControls();
    void createGrid();
    QPushButton *createArrow(QWidget *picture, const CalendarLayout::Box &box, const char *pictureFile);
    void fillLists();
    void listSelected();
    void select(const std::vector<CalendarMonth::Selection> &selections, QComboBox *focusList);
    int listValue(const QComboBox *list) const;
    void drawGrid();

    bool m_loading = false;
    int m_shownYear = 0;
    int m_shownMonth = 0;
};

} // namespace quillane
