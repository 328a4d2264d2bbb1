#include "register/frmCheck2.h"

#include "printing/PrintClient.h"
#include "register/RegisterClearUndo.h"

#include <QLabel>
#include <QPushButton>

namespace quillane {

void frmCheck2::printPage()
{
    // The buttons, the help text, the carried balance and the undo bar stay
    // off the paper; they come back when the printer dialog closes, however
    // it closes.
    PrintClient::attach(this, Command113)
        ->requestPrint({ Command10, Command11, Command12, Command105, Command9, Comcheck, CommandExit, Label4,
            Label2, m_clearUndo->bar() });
}

} // namespace quillane
