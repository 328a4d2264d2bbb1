#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace quillane {

class PrintClient;

// The printer selection dialog: a list of the installed printers with the
// system default preselected and a number of copies. Print puts the first
// window (in the order they were added) whose request is set on the chosen
// printer. Modeless; rebuilt at every opening. Closing it in any way ends the
// requests of every window it serves.
class PrinterSelection : public QDialog {
    Q_OBJECT
public:
    enum Variant {
        PrinterSelection3, // register page and card table page
        PrinterSelection4, // booklet pages and cover page
    };

    explicit PrinterSelection(Variant variant, QWidget *parent = nullptr);

    // Serves this window from now on. Clients are served in the order they
    // were added; a client that is gone is skipped.
    void addClient(PrintClient *client);
    QList<PrintClient *> clients() const;

    // Opens for a request of `client` (PrintClient::requestPrint calls it):
    // brought to the front if open, else rebuilt and shown; with no printer
    // installed, the message instead and every request ends.
    void openFor(PrintClient *client);

    int copies() const;

    void done(int result) override;

private:
    void buildLayout();
    void rebuild(const QStringList &printers, const QString &defaultPrinter);
    void placeOver(const QWidget *owner);
    void updatePrintButton();
    void printRequestedWindow();
    void endRequests();

    QGroupBox *m_frame = nullptr;
    QListWidget *m_printerList = nullptr;
    QLabel *m_copiesLabel = nullptr;
    QLineEdit *m_noCopies = nullptr;
    QScrollBar *m_copiesScroll = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<QPointer<PrintClient>> m_clients;
};

} // namespace quillane
