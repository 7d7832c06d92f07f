// MessageBoxes for tests: records every message and answers questions from a script. A question
// without a scripted answer, or an answer left unused, fails the running test.
#pragma once

#include <deque>
#include <iosfwd>
#include <vector>

#include "ui/message_boxes.h"

namespace tallyleaf::testing {

struct ShownMessage {
    QString text;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;
    MessageAnswer defaultButton = MessageAnswer::ok;

    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// The shapes in which the program reports and asks.
ShownMessage okMessage(const char* utf8Text, MessageIcon icon);
ShownMessage question(const char* utf8Text, MessageAnswer defaultButton);
ShownMessage choice(const char* utf8Text, MessageAnswer defaultButton);

void PrintTo(const ShownMessage& message, std::ostream* out);

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    ~ScriptedMessageBoxes() override;

    // The answer to the next Yes/No or Yes/No/Cancel question. OK boxes are answered without a
    // script.
    ScriptedMessageBoxes& answer(MessageAnswer next);

    MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultButton) override;

    const std::vector<ShownMessage>& shown() const { return shown_; }
    void forget() { shown_.clear(); }

private:
    std::deque<MessageAnswer> answers_;
    std::vector<ShownMessage> shown_;
};

}  // namespace tallyleaf::testing
