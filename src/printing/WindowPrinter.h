#pragma once

#include <QPicture>
#include <QString>

class QWidget;

namespace quillane {

// One print job: which queue, how many copies, the title the queue shows.
struct PrintJob {
    QString queue;
    int copies = 1;
    QString title;
};

struct PrintResult {
    bool ok = false;
    QString error; // why it failed, for the user
};

// The window's client area with the controls visible right now, recorded as
// drawing commands at its logical size (the window need not be shown).
QPicture windowPicture(QWidget *window);

// Puts the window on paper at 1440 twips to the inch, its top-left corner at
// the top-left of the queue's printable area, as vectors, on the queue's own
// paper, and ends the job so it reaches the queue.
PrintResult printWindow(QWidget *window, const PrintJob &job);

} // namespace quillane
