// The modal message boxes through which windows report and ask. Windows never use QMessageBox
// themselves, so that tests can answer the questions.
#pragma once

#include <QString>

#include "ledger/notice.h"
#include "ui/utf8_text.h"

namespace tallyleaf {

// A box shows the icon that the core's notices name.
using MessageIcon = NoticeIcon;
enum class MessageButtons { ok, yesNo, yesNoCancel };
enum class MessageAnswer { ok, yes, no, cancel };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    virtual MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                               MessageAnswer defaultButton) = 0;

    // An OK box.
    void tell(const QString& text, MessageIcon icon) {
        show(text, icon, MessageButtons::ok, MessageAnswer::ok);
    }
    void tell(const Notice& notice) { tell(text(notice.text), notice.icon); }
    // A Yes/No box with the question icon; true for Yes.
    bool ask(const QString& text, MessageAnswer defaultButton) {
        return show(text, MessageIcon::question, MessageButtons::yesNo, defaultButton) ==
               MessageAnswer::yes;
    }
    // A Yes/No/Cancel box with the question icon.
    MessageAnswer choose(const QString& text, MessageAnswer defaultButton) {
        return show(text, MessageIcon::question, MessageButtons::yesNoCancel, defaultButton);
    }
};

}  // namespace tallyleaf
