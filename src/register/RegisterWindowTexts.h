/*
 * Forwards the register rules' field reads, plain writes and typed entries to the page window by
 * field number.
 */
#pragma once

#include "register/RegisterTexts.h"
#include "register/frmCheck2.h"

namespace quillane {

// The register rules' view of the page window's fields.
class RegisterWindowTexts : public RegisterTexts {
public:
    explicit RegisterWindowTexts(frmCheck2 &page)
        : m_page(page)
    {
    }
    QString text(int field) const override { return m_page.fieldText(field); }
    void setText(int field, const QString &text) override { m_page.setFieldText(field, text); }
    // Unlike setText, this keeps the field's own undo history.
    void enterText(int field, const QString &text) override { m_page.enterFieldText(field, text); }

private:
    frmCheck2 &m_page;
};

} // namespace quillane
