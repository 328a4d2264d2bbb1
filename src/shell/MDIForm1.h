#pragma once

#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QScreen;
class QScrollArea;

namespace quillane {

class FramePage;

// The frame window that hosts the pages as frameless child windows, one
// visible at a time. The active page's menus stand in the frame's menu bar.
//
// The frame takes the size a page asks for as long as that fits the
// available area of its screen; otherwise it is limited to what fits, and
// the pages scroll inside it at their own size. The view follows the focus.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;

    void setCaption(const QString &caption);
    void setSizeTwips(int widthTwips, int heightTwips);

    // Shows a page (adding it on first use) and makes it the active one.
    void showPage(FramePage *page);
    void hidePage(FramePage *page);
    // Takes the page out of the frame and destroys it.
    void unloadPage(FramePage *page);

    FramePage *activePage() const { return m_activePage; }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    // Scrolls the pages' area when the frame is smaller than the size asked for.
    QScrollArea *clientArea() const { return m_clientArea; }
    // The client size last asked for, before any limit by the screen.
    QSize requestedSize() const { return m_requestedSize; }
    QWidget *strip() const { return m_strip; }

signals:
    // The close box: the application ends, once every page agreed.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiSubWindow *subWindowOf(FramePage *page) const;
    void onSubWindowActivated(QMdiSubWindow *window);
    // Applies the requested size within the available area of the screen.
    void fitToScreen();
    // How far the page in view reaches into the pages' area (its right and
    // bottom edges); empty with no page in view.
    QSize activePageExtent() const;
    // Moving to another screen, or a change of its size or scaling, fits anew.
    void followScreen(QScreen *screen);
    void showFocusedControl();

    QScrollArea *m_clientArea;
    QMdiArea *m_mdiArea;
    QSize m_requestedSize;
    QPointer<QScreen> m_screen;
    QWidget *m_strip;
    QPointer<FramePage> m_activePage;
};

} // namespace quillane
