// Every fixed text of every window stands whole inside its control, measured
// with the control's own font, wrap mode, alignment and contents rectangle.
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "booklet/frmCheck.h"
#include "booklet/frmCheck5.h"
#include "booklet/frmCheckCover.h"
#include "cardsafe/frmCheck4.h"
#include "cardsafe/frmmainFileEncript.h"
#include "common/WrappingButton.h"
#include "printing/PrinterSelection.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "shell/frmChangePass.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"
#include "tools/CalculatorForm.h"
#include "tools/DeskTools.h"
#include "tools/frmCalendar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtTest>

using namespace quillane;

namespace {

// Where the text lands when drawn into `room` with `flags`: across, the
// advances of its lines (a word too long for a wrapped line sticks out);
// down, the ink of its first and last lines, so a tall line box whose glyphs
// stay inside does not count as clipped.
QRectF textExtent(const QFont &font, const QRect &room, int flags, const QString &text)
{
    // The laid-out box gives the advances across; down, its first baseline sits one ascent below
    // its top and its last one descent above its bottom, and the ink offsets are added to those
    // baselines. For example, with an ascent of 12 and an ink top of -9, the extent starts 3
    // pixels below the box's top.
    const QFontMetricsF metrics(font);
    const QRectF laidOut = metrics.boundingRect(QRectF(room), flags, text);
    // Every '&' is dropped before the ink is measured, so a mnemonic marker adds no glyph of its
    // own; the ink is taken from the whole text set on one line.
    const QRectF ink = metrics.tightBoundingRect(QString(text).replace(QLatin1Char('&'), QString()));
    return QRectF(QPointF(laidOut.left(), laidOut.top() + metrics.ascent() + ink.top()),
        QPointF(laidOut.right(), laidOut.bottom() - metrics.descent() + ink.bottom()));
}

QString rectText(const QRectF &r)
{
    // One decimal place, so fractional overhangs stay visible in the failure messages.
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

int mnemonicFlag(const QString &text)
{
    // Any '&' turns on mnemonic display, so the marker is measured as an underline rather than as
    // a character.
    return text.contains(QLatin1Char('&')) ? int(Qt::TextShowMnemonic) : 0;
}

// One text in one control: where it must stand and how it is laid out.
struct Placed {
    // The text as the control holds it, mnemonic markers included.
    QString text;
    // The rectangle, in the control's own coordinates, that the text must stay inside.
    QRect room;
    // Alignment and text flags ORed together, as handed to the font metrics.
    int flags = 0;
};

QList<Placed> labelText(QLabel *label)
{
    // An empty label or one showing a pixmap has no text to check.
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return {};
    const int margin = label->margin();
    // The contents rectangle already excludes the frame; the label's margin is then taken off each
    // side.
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    // Mnemonics are measured only when the label has a buddy; without one, an '&' counts as a
    // plain character.
    flags |= label->buddy() ? int(Qt::TextShowMnemonic) : 0;
    return { { label->text(), room, flags } };
}

QList<Placed> buttonText(QPushButton *button)
{
    if (button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The default-button feature is passed on because a style may size the contents differently
    // for it.
    option.features = button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int flags = Qt::AlignCenter | mnemonicFlag(button->text());
    // Only this button type wraps; any other push button is measured as a single line.
    if (qobject_cast<WrappingButton *>(button))
        flags |= Qt::TextWordWrap;
    return { { button->text(), room, flags } };
}

QList<Placed> checkText(QAbstractButton *check, QStyle::SubElement contents)
{
    if (check->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(check);
    option.text = check->text();
    // The contents sub-element is the part beside the indicator, where the style draws the text.
    const QRect room = check->style()->subElementRect(contents, &option, check);
    return { { check->text(), room, int(Qt::AlignLeft | Qt::AlignVCenter) | mnemonicFlag(check->text()) } };
}

QList<Placed> groupCaption(QGroupBox *group)
{
    if (group->title().isEmpty())
        return {};
    // The caption may use the frame's width less the frame line either side,
    // and the height of the frame's top edge band.
    const int frame = group->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, group);
    // For example, a group 200 wide with a frame width of 2 gives a room at x 2, 196 wide, as tall
    // as the band above the contents.
    const QRect room(frame, 0, group->width() - 2 * frame, group->contentsRect().top());
    return { { group->title(), room, int(Qt::AlignLeft | Qt::AlignTop) | mnemonicFlag(group->title()) } };
}

QList<Placed> comboTexts(QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect room
        = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    QList<Placed> texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append({ combo->itemText(i), room, int(Qt::AlignLeft | Qt::AlignVCenter) });
    return texts;
}

// A list entry must fit the place the view gives it, inside the viewport.
QStringList listMisfits(QListWidget *list)
{
    QStringList misfits;
    const QRect viewport = list->viewport()->rect();
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        // The item's rectangle in viewport coordinates, as the view lays it out.
        const QRect place = list->visualItemRect(item);
        QStyleOptionViewItem option;
        // The option copies the view's font, icon size, wrapping and mode so that the delegate
        // computes the size it would really need.
        option.initFrom(list->viewport());
        option.font = list->font();
        option.decorationSize = list->iconSize();
        option.rect = place;
        option.features |= list->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
        option.decorationPosition = list->viewMode() == QListView::IconMode ? QStyleOptionViewItem::Top
                                                                            : QStyleOptionViewItem::Left;
        option.displayAlignment
            = list->viewMode() == QListView::IconMode ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft;
        const QSize needed = list->itemDelegate()->sizeHint(option, list->model()->index(i, 0));
        // An entry counts as a misfit when the delegate needs more width or height than it gets,
        // or when its place reaches outside the viewport.
        if (needed.width() > place.width() || needed.height() > place.height() || !viewport.contains(place))
            misfits.append(QStringLiteral("%1: entry \"%2\" needs %3x%4, has %5x%6")
                               .arg(list->objectName(), item->text())
                               .arg(needed.width())
                               .arg(needed.height())
                               .arg(place.width())
                               .arg(place.height()));
    }
    return misfits;
}

QList<Placed> placedTexts(QWidget *widget)
{
    // The first matching type wins; any other widget type has no fixed text to check.
    if (auto *label = qobject_cast<QLabel *>(widget))
        return labelText(label);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return buttonText(button);
    if (auto *check = qobject_cast<QCheckBox *>(widget))
        return checkText(check, QStyle::SE_CheckBoxContents);
    if (auto *radio = qobject_cast<QRadioButton *>(widget))
        return checkText(radio, QStyle::SE_RadioButtonContents);
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return groupCaption(group);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return comboTexts(combo);
    return {};
}

// Texts of the controls the user can see in `window` that do not fit.
QStringList misfitsIn(QWidget *window)
{
    QStringList misfits;
    // The search is recursive, and the window itself is put first so that its own text is checked
    // too.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // Controls hidden within the window are skipped, while the window is always measured.
        if (!widget->isVisibleTo(window) && widget != window)
            continue;
        if (auto *list = qobject_cast<QListWidget *>(widget))
            misfits += listMisfits(list);
        for (const Placed &placed : placedTexts(widget)) {
            const QRectF extent = textExtent(widget->font(), placed.room, placed.flags, placed.text);
            // A hundredth of a pixel of slack absorbs floating-point rounding at the edges.
            if (QRectF(placed.room).adjusted(-0.01, -0.01, 0.01, 0.01).contains(extent))
                continue;
            misfits.append(QStringLiteral("%1/%2: \"%3\" covers %4, has %5")
                               .arg(window->objectName(), widget->objectName(), placed.text, rectText(extent),
                                   rectText(placed.room)));
        }
    }
    return misfits;
}

} // namespace

// Misfits from every window are collected and reported together at the end, so a single run lists
// them all.
class TestTextsFit : public QObject {
    Q_OBJECT
private slots:
    void everyWindowShowsItsTextsWhole();

private:
    // A failing check returns from this helper alone; the test goes on, and the missing name then
    // shows up in the final comparison.
    void check(QWidget *window);

    // One message per misfit, across all windows.
    QStringList m_misfits;
    // Object names of the windows measured, in the order they were checked.
    QStringList m_checked;
};

void TestTextsFit::check(QWidget *window)
{
    QVERIFY(window);
    QVERIFY2(window->isVisible(), qPrintable(window->objectName()));
    m_checked.append(window->objectName());
    m_misfits += misfitsIn(window);
}

void TestTextsFit::everyWindowShowsItsTextsWhole()
{
    quillane::test::MessageBoxAnswerer boxes; // the booklet windows' screen check
    Application app;
    QVERIFY(app.start());
    // Processing pending events lets the login window show before it is measured.
    QTest::qWait(0);
    check(app.login());

    QTest::mouseClick(app.login()->cmdChangePass, Qt::LeftButton);
    check(app.changePassword());
    // Cancelling returns to the login window, from which the main frame is opened.
    QTest::mouseClick(app.changePassword()->cmdCancel, Qt::LeftButton);

    CommonDialog::cancelNext(); // the Open that follows the login
    QTest::mouseClick(app.login()->cmdOK, Qt::LeftButton);
    QTest::qWait(0);
    PageNavigator *pages = app.pages();
    QVERIFY(pages);
    frmCheck2 *registerPage = pages->registerPage();
    check(app.frame()); // with the register page

    QTest::mouseClick(registerPage->Command12, Qt::LeftButton);
    check(pages->deskTools()->calculator());
    QTest::mouseClick(registerPage->Command105, Qt::LeftButton);
    check(pages->deskTools()->calendar());

    QTest::mouseClick(registerPage->Comcheck, Qt::LeftButton);
    QTest::qWait(250); // the booklet window's layout passes
    check(pages->shadedBooklet());
    // Triggering the action, rather than clicking the menu, moves on to the unshaded booklet.
    pages->shadedBooklet()->mnuShading->trigger();
    QTest::qWait(250);
    check(pages->unshadedBooklet());
    pages->unshadedBooklet()->mnucover->trigger();
    check(pages->coverPage());
    // The two back actions lead from the cover through the shaded booklet to the register page,
    // whose card button is used next.
    pages->coverPage()->mnuBack5->trigger();
    QTest::qWait(250);
    pages->shadedBooklet()->mnuBack->trigger();

    QTest::mouseClick(pages->registerPage()->Command9, Qt::LeftButton);
    frmCheck4 *card = pages->cardPage();
    check(card);
    QTest::mouseClick(card->ComDecrypt, Qt::LeftButton);
    // The decryption window is found through its open instance and closed after it is measured.
    check(frmmainFileEncript::existing());
    frmmainFileEncript::existing()->close();
    // The printer dialogs, as a print shows them (with the sandbox's queues
    // where it runs).
    for (PrinterSelection *dialog : { pages->printerSelection3(), pages->printerSelection4() }) {
        // Each dialog is shown first, because the check requires a visible window.
        dialog->show();
        check(dialog);
        dialog->hide();
    }

    // The names must follow the order of the check calls, so any window that was skipped or
    // invisible breaks the comparison.
    QCOMPARE(m_checked,
        QStringList({ "frmLogin", "frmChangePass", "MDIForm1", "CalculatorForm", "frmCalendar", "frmCheck",
            "frmCheck5", "frmCheckCover", "frmCheck4", "frmmainFileEncript", "PrinterSelection3",
            "PrinterSelection4" }));
    // All misfits are printed, one per line, when any are found.
    QVERIFY2(m_misfits.isEmpty(), qPrintable(m_misfits.join(QLatin1Char('\n'))));
}

QUILLANE_TEST_MAIN(TestTextsFit)
#include "tst_textsfit.moc"
