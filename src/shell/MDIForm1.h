#pragma once

#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace quillane {

class FramePage;

// The frame window that hosts the pages as frameless child windows, one
// visible at a time. The active page's menus stand in the frame's menu bar.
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
    QWidget *strip() const { return m_strip; }

signals:
    // The close box: the application ends, once every page agreed.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMdiSubWindow *subWindowOf(FramePage *page) const;
    void onSubWindowActivated(QMdiSubWindow *window);

    QMdiArea *m_mdiArea;
    QWidget *m_strip;
    QPointer<FramePage> m_activePage;
};

} // namespace quillane
