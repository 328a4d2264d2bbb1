#pragma once

#include <QFileIconProvider>

namespace quillane {

// Icons and type names for the file dialog, decided from the file's name
// and kind alone. Qt's own provider sniffs the content of files whose name
// says nothing, and reading a /proc file such as /proc/kmsg, or anything
// else that never answers, would freeze the dialog for good.
class NameOnlyFileTypes : public QFileIconProvider {
public:
    NameOnlyFileTypes();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

} // namespace quillane
