#pragma once

#include <memory>

class QWidget;

namespace quillane {

// A text field shows its selection only while it has the focus, unless it is
// marked to keep it visible (keepSelectionVisible). Installed once for the
// whole application.
void hideSelectionsWithoutFocus();

// Marks a field whose selection stays painted when the focus leaves it.
void keepSelectionVisible(QWidget *field);

// While it lives, no text field of the window paints a selection or a caret:
// for drawing a window onto paper. Everything comes back as it was.
class NoSelectionOrCaret {
public:
    explicit NoSelectionOrCaret(QWidget *window);
    ~NoSelectionOrCaret();
    NoSelectionOrCaret(const NoSelectionOrCaret &) = delete;
    NoSelectionOrCaret &operator=(const NoSelectionOrCaret &) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

} // namespace quillane
