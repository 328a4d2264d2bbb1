#pragma once

#include "booklet/BookletPage.h"

namespace quillane {

// The unshaded booklet window: the register page without shading.
class frmCheck5 : public BookletPage {
    Q_OBJECT
public:
    explicit frmCheck5(QWidget *parent = nullptr);
};

} // namespace quillane
