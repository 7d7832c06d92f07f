// The inputs of a journal row as the entry area and the correction window show them, with the
// limits both share, and what both do for 取引先, 登録番号 and 税区分.
#pragma once

#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "session/journal_entry.h"

class QComboBox;
class QLineEdit;

namespace tallyleaf {

class LedgerModel;
class MessageBoxes;

struct EntryBoxes {
    QLineEdit* date = nullptr;
    QComboBox* debitAccount = nullptr;
    QLineEdit* debitAmount = nullptr;
    QComboBox* creditAccount = nullptr;
    QLineEdit* creditAmount = nullptr;
    QLineEdit* description = nullptr;
    QComboBox* party = nullptr;  // editable: the journal's counterparties, or a new name
    QLineEdit* registrationNumber = nullptr;
    QComboBox* taxCode = nullptr;  // the labels, blank first

    // The texts as they stand (an amount not yet formatted stays as typed).
    JournalEntryTexts texts() const;
    // Shows the texts as given, without checking or formatting them.
    void show(const JournalEntryTexts& texts) const;
};

// The three boxes of the attributes, named and sized for either window.
QComboBox* partyChooser(const char* objectName);
QLineEdit* registrationNumberBox(const char* objectName);
QComboBox* taxCodeChooser(const char* objectName);

// Gives each box the bytes of its field in the journal, the amount boxes their formatting, the
// 登録番号 box its half-width conversion and the 税区分 chooser its labels.
void equipEntryBoxes(const EntryBoxes& boxes);

// Fills what the user would otherwise look up: the 取引先 chooser lists the journal's
// counterparties; a known one fills its last 登録番号; a chosen account proposes its 税区分.
class EntryAssistant final : public QObject {
    Q_OBJECT

public:
    EntryAssistant(const EntryBoxes& boxes, LedgerModel& ledgerModel, QObject* parent);

    // A new entry begins: the 登録番号 and the 税区分 count as the user's no more, and the
    // accounts shown propose their code again.
    void restart();
    // Shows an entry as it stands, counting its number and code as the user's.
    void showEntry(const JournalEntryTexts& texts);

private:
    void refreshParties();
    void partyChanged(const QString& party);
    void proposeFrom(const QString& account, bool debit);

    EntryBoxes boxes_;
    LedgerModel& ledgerModel_;
    // Each counterparty of the journal and its latest 登録番号 (empty when it never had one);
    // gathered when next needed after the journal changed, so booking costs no pass.
    std::map<std::string, std::string> parties_;
    bool partiesStale_ = true;
    // The number this assistant put in the box: it may replace it; the user's it never does.
    QString filledNumber_;
    bool codeChosen_ = false;
    bool showing_ = false;
};

// After the checks passed: a 登録番号 whose check digit is wrong is asked about (No returns to
// its box), then the entry is split as the ledger books it. nullopt when nothing is to be booked,
// the user having been told why.
std::optional<std::vector<JournalRow>> confirmEntryRows(const EntryBoxes& boxes,
                                                        const JournalEntryTexts& texts,
                                                        const LedgerDocument& document,
                                                        MessageBoxes& messageBoxes);

}  // namespace tallyleaf
