#pragma once

#include "fieldfile/RegisterGrid.h"
#include "register/RegisterTexts.h"

#include <array>

namespace quillane {

// The 225 field texts held in memory, for model tests and benchmarks.
class RegisterPageTexts : public RegisterTexts {
public:
    QString text(int field) const override { return m_texts.at(std::size_t(field)); }
    void setText(int field, const QString &text) override { m_texts.at(std::size_t(field)) = text; }

private:
    std::array<QString, RegisterGrid::kFieldCount + 1> m_texts {};
};

} // namespace quillane
