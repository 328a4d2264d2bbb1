/*
 * Shows a modeless dialog listing the installed printers, records the user's pick in the shared
 * current-printer state and prints the first requesting client window. A PrintClient registers
 * through addClient, which points the client back at this dialog; requestPrint then calls openFor,
 * which rebuilds the list, preselects the system default and centres the dialog over the asking
 * window. Print stores the chosen printer and copies, prints and accepts. Every way of closing
 * passes through done, which ends the requests of all clients so their hidden controls come back.
 */
#include "printing/PrinterSelection.h"

#include "common/ArrowScrollBar.h"
#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "common/Twips.h"
#include "common/WindowPlacement.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintClient.h"
#include "printing/WindowPrinter.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>

// Resources of a static library must be pulled in by name.
static void initPrintingResources()
{
    Q_INIT_RESOURCE(printing);
}

namespace quillane {
namespace {

constexpr int kPictureSize = 48;
constexpr int kKeyRole = Qt::UserRole;

const char kNoPrinterTitle[] = "No Printer Available!";
const char kNoPrinterText[] = "No Printers Are  Installed!\r\n\r\n"
                              "You must install at least one printer before you can print!";

QIcon printerPicture()
{
    // Built once per run: the SVG is rendered into a transparent 48-pixel square, and every list
    // entry shares the resulting icon.
    static const QIcon icon = [] {
        // Registers the resource file before its path is read below.
        initPrintingResources();
        QPixmap pixmap(kPictureSize, kPictureSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QSvgRenderer(QStringLiteral(":/printing/printer.svg")).render(&painter);
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

// Fixed size, with only a title and a close button in the caption.
PrinterSelection::PrinterSelection(Variant variant, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    if (variant == PrinterSelection3) {
        setObjectName(QStringLiteral("PrinterSelection3"));
        setWindowTitle(QStringLiteral("Printer Selection3"));
    } else {
        setObjectName(QStringLiteral("PrinterSelection4"));
        setWindowTitle(QStringLiteral("Printer Selection "));
    }
    // Modeless, so the asking window stays usable while the dialog is open.
    setModal(false);
    setFont(classicFont("MS Sans Serif", 8));
    buildLayout();
}

void PrinterSelection::buildLayout()
{
    setFixedSize(twipsSize(7335, 2625));

    m_frame = new QGroupBox(QStringLiteral("Select Printer"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(twipsRect(120, 120, 7095, 1950));

    // The list sits inside the frame; its place is given on the dialog.
    m_printerList = new QListWidget(m_frame);
    m_printerList->setObjectName(QStringLiteral("PrinterList"));
    m_printerList->setAccessibleName(m_frame->title());
    // The list's parent is the frame, so the frame's own 120-twip offset is taken off: dialog
    // position (240, 360) becomes (120, 240) inside it.
    m_printerList->setGeometry(twipsRect(240 - 120, 360 - 120, 6855, 1575));
    m_printerList->setViewMode(QListView::IconMode);
    m_printerList->setIconSize(QSize(kPictureSize, kPictureSize));
    m_printerList->setMovement(QListView::Static);
    m_printerList->setResizeMode(QListView::Adjust);
    m_printerList->setWrapping(true);
    m_printerList->setWordWrap(true);
    m_printerList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_printerList, &QListWidget::itemSelectionChanged, this, &PrinterSelection::updatePrintButton);

    m_copiesLabel = new QLabel(QStringLiteral("Number of Copies"), this);
    m_copiesLabel->setObjectName(QStringLiteral("Label1"));
    m_copiesLabel->setGeometry(twipsRect(135, 2220, 1260, 195));

    m_noCopies = new QLineEdit(QStringLiteral("1"), this);
    m_noCopies->setObjectName(QStringLiteral("NoCopies"));
    m_noCopies->setAccessibleName(m_copiesLabel->text());
    m_noCopies->setGeometry(twipsRect(1440, 2175, 615, 315));
    // Read-only: the scroll bar is the only way to change the count, and copies() parses this
    // text.
    m_noCopies->setReadOnly(true);
    m_noCopies->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Inverted range: the upper arrow moves towards the minimum, so it adds a
    // copy; the number of copies is the value's magnitude.
    m_copiesScroll = new ArrowScrollBar(Qt::Vertical, this);
    m_copiesScroll->setObjectName(QStringLiteral("VScroll1"));
    m_copiesScroll->setAccessibleName(QStringLiteral("Change the number of copies"));
    m_copiesScroll->setGeometry(twipsRect(2100, 2175, 315, 315));
    // The range is -32767 to -1, with value -1 for one copy; one press of the upper arrow gives
    // -2, shown as 2.
    m_copiesScroll->setRange(-kMaxCopies, -kMinCopies);
    m_copiesScroll->setSingleStep(1);
    m_copiesScroll->setPageStep(1);
    m_copiesScroll->setValue(-1);
    connect(m_copiesScroll, &QScrollBar::valueChanged, this,
        [this](int value) { m_noCopies->setText(QString::number(std::abs(value))); });

    m_print = new QPushButton(QStringLiteral("Print"), this);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_print->setGeometry(twipsRect(4260, 2160, 1455, 375));
    // Print comes first: accept() goes through done(), which ends the requests that
    // printRequestedWindow looks for.
    connect(m_print, &QPushButton::clicked, this, [this] {
        printRequestedWindow();
        accept();
    });

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(twipsRect(5745, 2160, 1455, 375));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrinterSelection::addClient(PrintClient *client)
{
    // A null or already-added client is ignored, so each client is served once.
    if (!client || m_clients.contains(client))
        return;
    m_clients.append(client);
    // The client now opens this dialog from requestPrint; adding it to another dialog later
    // redirects it there.
    client->m_dialog = this;
}

QList<PrintClient *> PrinterSelection::clients() const
{
    QList<PrintClient *> alive;
    for (const QPointer<PrintClient> &client : m_clients)
        if (client)
            alive.append(client);
    return alive;
}

int PrinterSelection::copies() const
{
    // Text that is not a number gives 0, which clamps to 1.
    return std::clamp(m_noCopies->text().toInt(), kMinCopies, kMaxCopies);
}

void PrinterSelection::openFor(PrintClient *client)
{
    // An open dialog keeps its list and selection; only a closed one is rebuilt.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    QWidget *owner = client ? client->window() : parentWidget();
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // The dialog is never shown here, so done() won't run; the requests are ended directly.
    if (printers.isEmpty()) {
        showMessage(owner, QString::fromLatin1(kNoPrinterText), QString::fromLatin1(kNoPrinterTitle),
            QMessageBox::Critical);
        endRequests();
        return;
    }
    rebuild(printers, QPrinterInfo::defaultPrinterName());
    placeOver(owner);
    // Placed before showing so it appears in place, then placed again if the outer size changed
    // once the window frame was added.
    const QSize outerBefore = frameGeometry().size();
    show();
    if (frameGeometry().size() != outerBefore) // the frame's border is known once shown
        placeOver(owner);
    raise();
    activateWindow();
}

void PrinterSelection::rebuild(const QStringList &printers, const QString &defaultPrinter)
{
    m_printerList->clear();
    QListWidgetItem *preselected = nullptr;
    for (int i = 0; i < printers.size(); ++i) {
        auto *entry = new QListWidgetItem(printerPicture(), printers.at(i), m_printerList);
        // Each entry also stores its name followed by its row, e.g. "Laser0", so entries with the
        // same name get different keys.
        entry->setData(kKeyRole, printers.at(i) + QString::number(i));
        if (!defaultPrinter.isEmpty() && printers.at(i) == defaultPrinter)
            preselected = entry;
    }
    if (preselected) {
        m_printerList->setCurrentItem(preselected);
    } else {
        // No default among the printers means nothing is selected, and the Print button then
        // depends on currentPrinterQueue().
        m_printerList->clearSelection();
        m_printerList->setCurrentRow(-1);
    }
    // Copies go back to one at each opening.
    m_copiesScroll->setValue(-1);
    m_noCopies->setText(QStringLiteral("1"));
    updatePrintButton();
}

void PrinterSelection::placeOver(const QWidget *owner)
{
    // Over the asking page's whole window, as the user sees it.
    const QWidget *window = owner ? owner->window() : nullptr;
    // A hidden owner window, or none at all, gives centreOverOwner a null owner.
    centreOverOwner(this, window && window != this && window->isVisible() ? window : nullptr);
}

void PrinterSelection::updatePrintButton()
{
    // With nothing selected the print goes to the current printer; when there
    // is none (no default queue, none chosen yet) there is nothing to print on.
    m_print->setEnabled(!m_printerList->selectedItems().isEmpty() || !currentPrinterQueue().isEmpty());
}

void PrinterSelection::printRequestedWindow()
{
    const QList<QListWidgetItem *> selected = m_printerList->selectedItems();
    // Only a selected printer with a name is stored, with the copies shown; otherwise the current
    // choice, its copies included, is used unchanged.
    if (!selected.isEmpty() && !selected.first()->text().isEmpty())
        setCurrentPrinter({ selected.first()->text(), copies() });

    // Only the first requesting client in added order is printed; the return skips the rest.
    for (PrintClient *client : clients()) {
        if (!client->isRequested())
            continue;
        const PrinterChoice printer = currentPrinter();
        const PrintResult result
            = printWindow(client->window(), { currentPrinterQueue(), printer.copies, client->jobTitle() });
        // A failure is reported over the dialog, which still closes afterwards.
        if (!result.ok)
            showMessage(this, result.error, {}, QMessageBox::Critical);
        return;
    }
}

void PrinterSelection::done(int result)
{
    // Runs for accept, reject and the close button alike, so every client's request ends after the
    // dialog hides.
    QDialog::done(result);
    endRequests();
}

void PrinterSelection::endRequests()
{
    for (PrintClient *client : clients())
        client->endRequest();
}

} // namespace quillane
