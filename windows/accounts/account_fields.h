// The inputs of an account (code, name, the three class choosers, opening balance, 税区分 and
// 簡易課税の事業区分) with their labels in the frame "勘定科目追加・変更", shared by the chart
// window and the change dialog.
#pragma once

#include <string>
#include <vector>

#include "accounts/account_classes.h"
#include "ledger/ledger_document.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tallyleaf {

inline constexpr int kAccountCodeLength = 4;
// Characters; the name box also holds a name to 30 bytes in code page 932 (kAccountNameBytes),
// the width of the journal's account fields, so rows booked on it are never cut when saved.
inline constexpr int kAccountNameLength = 15;

struct AccountFields {
    QGroupBox* frame = nullptr;
    QLineEdit* code = nullptr;            // Text3
    QLineEdit* name = nullptr;            // Text4
    QComboBox* class1 = nullptr;          // Combo1
    QComboBox* class2 = nullptr;          // Combo2
    QComboBox* class3 = nullptr;          // Combo3
    QLineEdit* openingBalance = nullptr;  // Text1
    // First 「（既定: …）」, following the name and class; then blank and the eleven labels.
    QComboBox* taxCode = nullptr;
    // First 「（既定）」, the ledger's; then 第一種 to 第六種.
    QComboBox* businessType = nullptr;
    ClassChoiceSet choices = ClassChoiceSet::chartWindow;

    // The texts as they stand; an empty chooser gives the empty text.
    AccountRow inputs() const;
    // Shows an account's 税区分 and 事業区分; empty attributes follow the defaults.
    void showAttributes(const AccountAttributes& attributes) const;
    // The first 税区分 choice names the default that the name and class1 shown give.
    void showDefaultTaxCode() const;
    // 収益 and 費用: the opening balance becomes "0" and is disabled; otherwise it is enabled
    // and keeps its text. Judged by what the class1 chooser shows.
    void applyOpeningBalanceRule() const;
    // Fills the class1 chooser with its five choices, none selected.
    void offerClass1() const;
    // Empties the class2 chooser and, when a class1 is selected, fills it with that class1's
    // choices; returns whether one was selected.
    bool refillClass2() const;
    // Fills the class3 chooser with the choices under the class2 shown.
    void refillClass3() const;
};

// The frame with the inputs above the given buttons, which stand in one row inside it.
AccountFields makeAccountFields(ClassChoiceSet choices,
                                const std::vector<QPushButton*>& frameButtons);

// Replaces a chooser's entries; selects the first when there is one.
void fillChooser(QComboBox* chooser, const std::vector<std::string>& choices);

}  // namespace tallyleaf
