#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>

namespace quillane::test {

// A small printable window: an off-screen flag button, two controls that a
// print hides, and a field with text, laid out in twips like the real pages.
class TestPage : public QWidget {
public:
    explicit TestPage(const QString &name, QWidget *parent = nullptr);

    QPushButton *flag = nullptr; // Command113, off-screen
    QPushButton *button = nullptr; // hidden for paper
    QLabel *help = nullptr; // hidden for paper
    QLineEdit *field = nullptr; // stays on paper

    QList<QWidget *> hiddenForPaper() const { return { button, help }; }

    static constexpr QRect kButtonTwips { 8085, 1275, 1500, 735 };
    static constexpr QRect kHelpTwips { 9765, 1290, 2640, 600 };
    static constexpr QRect kFieldTwips { 1440, 1440, 1080, 285 };
};

} // namespace quillane::test
