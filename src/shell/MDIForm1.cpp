#include "shell/MDIForm1.h"

#include "common/Twips.h"
#include "common/WidgetColours.h"
#include "shell/FramePage.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace quillane {
namespace {
constexpr int kPageLeft = -45;
constexpr int kPageTop = 300;

QMdiSubWindow *addFrameless(QMdiArea *area, QWidget *widget)
{
    QMdiSubWindow *window = area->addSubWindow(widget, Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}
} // namespace

MDIForm1::MDIForm1(QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Quillane"));
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(Qt::white);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(m_mdiArea);
    menuBar()->setNativeMenuBar(false);
    setGeometry(QRect(twipsPoint(75, 450), twipsSize(16920, 14010)));

    // The thin white strip at the frame's left edge.
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("Form3"));
    fillBackground(m_strip, Qt::white);
    QMdiSubWindow *stripWindow = addFrameless(m_mdiArea, m_strip);
    stripWindow->setGeometry(QRect(QPoint(0, 0), twipsSize(90, 12450)));
    stripWindow->show();

    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MDIForm1::onSubWindowActivated);
}

MDIForm1::~MDIForm1()
{
    // Tearing the pages down hides their sub-windows, and the area reports
    // each hide as an activation. So the area stops reporting first, and the
    // pages go now, while the frame is still whole for anything they call.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    m_activePage = nullptr;
    delete m_mdiArea;
}

void MDIForm1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void MDIForm1::setSizeTwips(int widthTwips, int heightTwips)
{
    resize(twipsSize(widthTwips, heightTwips));
}

QMdiSubWindow *MDIForm1::subWindowOf(FramePage *page) const
{
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        if (window->widget() == page)
            return window;
    return nullptr;
}

void MDIForm1::showPage(FramePage *page)
{
    QMdiSubWindow *window = subWindowOf(page);
    if (!window) {
        window = addFrameless(m_mdiArea, page);
        window->setGeometry(QRect(twipsPoint(kPageLeft, kPageTop), page->size()));
        connect(page, &FramePage::frameCaptionRequested, this, &MDIForm1::setCaption);
        connect(page, &FramePage::frameSizeRequested, this, &MDIForm1::setSizeTwips);
    }
    window->show();
    window->raise();
    m_mdiArea->setActiveSubWindow(window);
    // Offscreen and unfocused frames do not always report the activation.
    onSubWindowActivated(window);
}

void MDIForm1::hidePage(FramePage *page)
{
    if (QMdiSubWindow *window = subWindowOf(page))
        window->hide();
    if (m_activePage == page)
        m_activePage = nullptr;
}

void MDIForm1::unloadPage(FramePage *page)
{
    hidePage(page);
    if (QMdiSubWindow *window = subWindowOf(page)) {
        m_mdiArea->removeSubWindow(window);
        window->deleteLater();
    }
    page->deleteLater();
}

void MDIForm1::onSubWindowActivated(QMdiSubWindow *window)
{
    auto *page = window ? qobject_cast<FramePage *>(window->widget()) : nullptr;
    if (!page || page == m_activePage || !window->isVisible())
        return;
    m_activePage = page;
    menuBar()->clear();
    menuBar()->addActions(page->menuBarActions());
    page->activate();
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        auto *page = qobject_cast<FramePage *>(window->widget());
        if (page && !page->confirmClose()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    emit closing();
}

} // namespace quillane
