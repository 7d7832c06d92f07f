// The six inputs of a journal row as the entry area and the correction window show them, with
// the limits both share.
#pragma once

#include "session/journal_entry.h"

class QComboBox;
class QLineEdit;

namespace tallyleaf {

struct EntryBoxes {
    QLineEdit* date = nullptr;
    QComboBox* debitAccount = nullptr;
    QLineEdit* debitAmount = nullptr;
    QComboBox* creditAccount = nullptr;
    QLineEdit* creditAmount = nullptr;
    QLineEdit* description = nullptr;

    // The texts as they stand (an amount not yet formatted stays as typed).
    JournalEntryTexts texts() const;
    // Shows the texts as given, without checking or formatting them.
    void show(const JournalEntryTexts& texts) const;
};

// Gives each box the bytes of its field in the journal, and the amount boxes their formatting.
void equipEntryBoxes(const EntryBoxes& boxes);

}  // namespace tallyleaf
