/*
 * Records every message the program shows and answers its questions from a queue of scripted
 * answers, reporting mismatches as gtest failures in the running test. okMessage, question and
 * choice build the expected ShownMessage values that tests compare against shown(), and PrintTo
 * makes a failed comparison readable. The nameOf helpers turn enums into words for those reports.
 */
#include "tests/support/scripted_message_boxes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tallyleaf::testing {
namespace {

const char* nameOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::none:
            return "no icon";
        case MessageIcon::error:
            return "error";
        case MessageIcon::information:
            return "information";
        case MessageIcon::question:
            return "question";
        case MessageIcon::warning:
            return "warning";
    }
    return "?";
}

const char* nameOf(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::ok:
            return "OK";
        case MessageAnswer::yes:
            return "Yes";
        case MessageAnswer::no:
            return "No";
        case MessageAnswer::cancel:
            return "Cancel";
    }
    return "?";
}

const char* buttonsName(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::ok:
            return "OK";
        case MessageButtons::yesNo:
            return "Yes/No";
        case MessageButtons::yesNoCancel:
            return "Yes/No/Cancel";
    }
    return "?";
}

}  // namespace

// An OK box's default is always OK, so only the text and the icon vary.
ShownMessage okMessage(const char* utf8Text, MessageIcon icon) {
    return {QString::fromUtf8(utf8Text), icon, MessageButtons::ok, MessageAnswer::ok};
}

ShownMessage question(const char* utf8Text, MessageAnswer defaultButton) {
    return {QString::fromUtf8(utf8Text), MessageIcon::question, MessageButtons::yesNo,
            defaultButton};
}

ShownMessage choice(const char* utf8Text, MessageAnswer defaultButton) {
    return {QString::fromUtf8(utf8Text), MessageIcon::question, MessageButtons::yesNoCancel,
            defaultButton};
}

// gtest finds this overload by argument-dependent lookup and uses it to print ShownMessage values
// in failed expectations.
void PrintTo(const ShownMessage& message, std::ostream* out) {
    *out << '"' << message.text.toStdString() << "\" (" << nameOf(message.icon) << ", "
         << buttonsName(message.buttons) << ", default " << nameOf(message.defaultButton) << ')';
}

// This runs as the owner is destroyed, for a fixture member at the end of the test, so leftover
// answers are charged to that test.
ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    if (!answers_.empty()) {
        ADD_FAILURE() << answers_.size() << " scripted answer(s) were never asked for; the next "
                      << "was " << nameOf(answers_.front());
    }
}

ScriptedMessageBoxes& ScriptedMessageBoxes::answer(MessageAnswer next) {
    answers_.push_back(next);
    return *this;
}

MessageAnswer ScriptedMessageBoxes::show(const QString& text, MessageIcon icon,
                                         MessageButtons buttons, MessageAnswer defaultButton) {
    // The message is recorded before it is answered, so an unscripted question still shows up in
    // shown().
    shown_.push_back({text, icon, buttons, defaultButton});
    // OK boxes never take an answer from the script, so scripted answers line up with questions
    // only.
    if (buttons == MessageButtons::ok) return MessageAnswer::ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected question, no answer scripted: \"" << text.toStdString()
                      << "\". Answering with its default button.";
        // Returning the default lets the code under test carry on, so one missing answer yields
        // one failure instead of a stall.
        return defaultButton;
    }
    const MessageAnswer next = answers_.front();
    answers_.pop_front();
    return next;
}

}  // namespace tallyleaf::testing
