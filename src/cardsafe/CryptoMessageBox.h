#pragma once

#include "cardsafe/clsCrypto.h"

class QWidget;

namespace quillane {

// Shows each of the engine's messages in a modal box with an OK button.
CryptoReporter cryptoMessageBox(QWidget *parent);

} // namespace quillane
