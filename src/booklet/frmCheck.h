#pragma once

#include "booklet/BookletPage.h"

namespace quillane {

// The shaded booklet window: the register page has grey shaded rows, and the
// window fits the frame to the screen when it becomes active.
class frmCheck : public BookletPage {
    Q_OBJECT
public:
    explicit frmCheck(QWidget *parent = nullptr);
};

} // namespace quillane
