#pragma once

#include <QObject>
#include <QString>

namespace quillane {

class frmCheck2;

// The frame caption of a page restored from a recovery copy. It first marks
// the page "(recovered)"; from then on it follows the page: a save or an Open
// names that file, and a fresh page (Clear, "Save this page when Full") gets
// the caption of a fresh page.
class RecoveredCaption : public QObject {
    Q_OBJECT
public:
    explicit RecoveredCaption(frmCheck2 &page);

    // The page now holds the copy; sourceFile is where it came from (empty
    // for a page never saved).
    void showRestored(const QString &sourceFile);

private:
    void showFile(const QString &fileName);
    void showFreshPage();

    frmCheck2 &m_page;
    bool m_following = false;
};

} // namespace quillane
