#include "shell/MDIForm1.h"

#include "common/Twips.h"
#include "common/WidgetColours.h"
#include "common/WindowPlacement.h"
#include "shell/FramePage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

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
    , m_clientArea(new QScrollArea(this))
    , m_mdiArea(new QMdiArea)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Quillane"));
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(Qt::white);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pages' area keeps the size asked for and scrolls when the frame
    // is smaller; as large as the frame otherwise.
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    m_clientArea->setFrameShape(QFrame::NoFrame);
    m_clientArea->setWidgetResizable(true);
    m_clientArea->setWidget(m_mdiArea);
    fillBackground(m_clientArea->viewport(), Qt::white);
    setCentralWidget(m_clientArea);
    menuBar()->setNativeMenuBar(false);
    move(twipsPoint(75, 450));
    setSizeTwips(16920, 14010);

    // The thin white strip at the frame's left edge.
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("Form3"));
    fillBackground(m_strip, Qt::white);
    QMdiSubWindow *stripWindow = addFrameless(m_mdiArea, m_strip);
    stripWindow->setGeometry(QRect(QPoint(0, 0), twipsSize(90, 12450)));
    stripWindow->show();

    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MDIForm1::onSubWindowActivated);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_mdiArea->isAncestorOf(now))
            showFocusedControl();
    });
    // Keys typed into a control the user scrolled away from bring it back.
    qApp->installEventFilter(this);
}

MDIForm1::~MDIForm1()
{
    // Tearing the pages down hides their sub-windows, and the area reports
    // each hide as an activation. So the area stops reporting first, and the
    // pages go now, while the frame is still whole for anything they call.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    m_activePage = nullptr;
    delete m_clientArea->takeWidget();
}

void MDIForm1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void MDIForm1::setSizeTwips(int widthTwips, int heightTwips)
{
    m_requestedSize = twipsSize(widthTwips, heightTwips);
    fitToScreen();
}

void MDIForm1::fitToScreen()
{
    // The pages' area is what the frame shows at the size asked for.
    const int menuHeight = menuBar()->isHidden() ? 0 : menuBar()->heightForWidth(m_requestedSize.width());
    m_mdiArea->setMinimumSize(m_requestedSize.width(), std::max(0, m_requestedSize.height() - menuHeight));

    if (isMaximized() || isFullScreen())
        return; // the window system sizes it
    const QScreen *current = screen();
    if (!current) {
        resize(m_requestedSize);
        return;
    }
    const QMargins frame = windowFrameMargins(this);
    const QRect area = current->availableGeometry();
    // Where one way is cut, the scroll bar for it takes room the other way:
    // asked for too, so that a second bar is needed only when that runs out.
    const QSize room = area.size().shrunkBy(frame);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_clientArea);
    QSize size = m_requestedSize;
    // A frame that has to scroll anyway scrolls over the whole page in view,
    // where the page reaches past the size asked for.
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.expandedTo(activePageExtent() + QSize(0, menuHeight));
        m_mdiArea->setMinimumSize(size.width(), std::max(0, size.height() - menuHeight));
    }
    const bool heightCut = size.height() > room.height();
    if (heightCut)
        size.rwidth() += bar;
    const bool widthCut = size.width() > room.width();
    if (widthCut)
        size.rheight() += bar;
    // Bars only where the frame is cut: shown "as needed" alone, a bar that
    // came up while the frame was still growing would keep itself needed.
    m_clientArea->setVerticalScrollBarPolicy(heightCut ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_clientArea->setHorizontalScrollBarPolicy(widthCut ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setGeometry(clientGeometryInside(geometry().topLeft(), size, frame, area));
}

QSize MDIForm1::activePageExtent() const
{
    const QMdiSubWindow *window = m_activePage ? subWindowOf(m_activePage) : nullptr;
    if (!window)
        return {};
    const QRect place = window->geometry();
    return { std::max(0, place.right() + 1), std::max(0, place.bottom() + 1) };
}

void MDIForm1::followScreen(QScreen *screen)
{
    if (screen == m_screen)
        return;
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, &MDIForm1::fitToScreen);
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &MDIForm1::fitToScreen);
    }
    // A move reports the new screen before the frame stands at its new place.
    QMetaObject::invokeMethod(this, &MDIForm1::fitToScreen, Qt::QueuedConnection);
}

void MDIForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (QWindow *window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &MDIForm1::followScreen, Qt::UniqueConnection);
        followScreen(window->screen());
    }
    // The window system's frame is known only now.
    fitToScreen();
}

void MDIForm1::showFocusedControl()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_mdiArea->isAncestorOf(focus))
        return;
    // The whole control and a little around it, not just its text cursor
    // (which is all that ensureWidgetVisible looks after in a text field).
    constexpr int kMargin = 20;
    const QRect place(focus->mapTo(m_mdiArea, QPoint(0, 0)), focus->size());
    m_clientArea->ensureVisible(
        place.center().x(), place.center().y(), place.width() / 2 + kMargin, place.height() / 2 + kMargin);
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && m_mdiArea->isAncestorOf(static_cast<QWidget *>(watched)))
        QTimer::singleShot(0, this, &MDIForm1::showFocusedControl); // after the control has moved
    return QMainWindow::eventFilter(watched, event);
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
