// MessageBoxes shown as QMessageBox dialogs over the active window.
#pragma once

#include "ui/message_boxes.h"

namespace tallyleaf {

class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultButton) override;
};

}  // namespace tallyleaf
