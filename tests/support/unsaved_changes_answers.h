// The three answers to "save the changes first?" and what each must lead to, for every action
// that settles unsaved changes before it goes on (quitting, opening, 新規作成).
#pragma once

#include "ui/message_boxes.h"

namespace tallyleaf::testing {

struct UnsavedChangesAnswer {
    const char* name;
    MessageAnswer answer;
    bool goesOn;    // the action goes on after the answer
    bool rowSaved;  // the unsaved row is in the ledger's file afterwards
};

inline constexpr UnsavedChangesAnswer kUnsavedChangesAnswers[] = {
    {"save first", MessageAnswer::yes, true, true},
    {"discard", MessageAnswer::no, true, false},
    {"cancel", MessageAnswer::cancel, false, false},
};

}  // namespace tallyleaf::testing
