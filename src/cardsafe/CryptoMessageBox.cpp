/*
 * Turns a parent widget into a reporter that shows each engine message in a box over that widget.
 */
#include "cardsafe/CryptoMessageBox.h"

#include "common/MessageBoxes.h"

#include <QPointer>
#include <QWidget>

namespace quillane {

CryptoReporter cryptoMessageBox(QWidget *parent)
{
    // QPointer turns null once the parent is destroyed, so a late message never reaches a dangling
    // widget.
    return [guarded = QPointer<QWidget>(parent)](const CryptoMessage &message) {
        showMessage(guarded, message.text, message.title,
            message.information ? QMessageBox::Information : QMessageBox::NoIcon);
    };
}

} // namespace quillane
