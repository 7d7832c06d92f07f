/*
 * Builds and equips the journal-entry inputs that two windows share, and with EntryAssistant fills
 * 取引先, 登録番号 and 税区分 for them. EntryBoxes::texts and show move a JournalEntryTexts out of and into
 * the widgets, and equipEntryBoxes gives each box its byte limit or validator. EntryAssistant
 * keeps a map from counterparty to latest number, rebuilt lazily after the model signals a change.
 * It uses showing_ to ignore the change signals caused by its own writes, filledNumber_ to tell
 * its own number from the user's, and codeChosen_ to stop proposing once the code is the user's.
 * confirmEntryRows is the last step before booking.
 */
#include "workspace/entry_boxes.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>
#include <variant>

#include "ledger/attributes.h"
#include "session/tax_pairs.h"
#include "tax/registration_number.h"
#include "tax/tax_defaults.h"
#include "ui/cp932_inputs.h"
#include "ui/focus_hooks.h"
#include "ui/half_width_validator.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/window_parts.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf {
namespace {

QString toQt(const std::string& text) { return QString::fromStdString(text); }
// A string_view need not end in a null, so the size is passed along with the data.
QString toQt(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

// Room for a number typed with blanks or a digit too many, so that the check names the fault
// instead of the box swallowing it.
constexpr std::size_t kRegistrationNumberBytes = 20;
constexpr int kPartyCharacters = 12;

// The 登録番号 box: digits as the amount boxes take them, and "Ｔ" or "t" as "T".
class RegistrationNumberValidator final : public QValidator {
public:
    explicit RegistrationNumberValidator(QObject* parent)
        : QValidator(parent), digits_(kRegistrationNumberBytes) {}

    State validate(QString& input, int& position) const override {
        // Full-width capital Ｔ (U+FF34), full-width small ｔ (U+FF54) and ASCII t are rewritten in
        // place before the digit validator sees the input.
        for (QChar& c : input) {
            if (c == QChar(0xFF34) || c == QChar(0xFF54) || c == QLatin1Char('t')) {
                c = QLatin1Char('T');
            }
        }
        return digits_.validate(input, position);
    }

private:
    HalfWidthNumberValidator digits_;
};

void showTaxCode(QComboBox* chooser, const std::string& label) {
    const int index = chooser->findText(toQt(label), Qt::MatchExactly);
    // A label that is not in the list, including an empty one, shows the first item.
    chooser->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

JournalEntryTexts EntryBoxes::texts() const {
    // The braced list fills JournalEntryTexts in member order, so these must stay in the order of
    // its fields.
    return {date->text().toStdString(),          debitAccount->currentText().toStdString(),
            debitAmount->text().toStdString(),   creditAccount->currentText().toStdString(),
            creditAmount->text().toStdString(),  description->text().toStdString(),
            party->currentText().toStdString(),  registrationNumber->text().toStdString(),
            taxCode->currentText().toStdString()};
}

void EntryBoxes::show(const JournalEntryTexts& texts) const {
    date->setText(toQt(texts.date));
    // setEditText shows an account name even when it is not in the chooser's list.
    debitAccount->setEditText(toQt(texts.debitAccount));
    debitAmount->setText(toQt(texts.debitAmount));
    creditAccount->setEditText(toQt(texts.creditAccount));
    creditAmount->setText(toQt(texts.creditAmount));
    description->setText(toQt(texts.description));
    party->setEditText(toQt(texts.party));
    registrationNumber->setText(toQt(texts.registrationNumber));
    showTaxCode(taxCode, texts.taxCode);
}

QComboBox* partyChooser(const char* objectName) {
    auto* chooser = window_parts::named<QComboBox>(objectName);
    chooser->setEditable(true);
    // A new name is booked as typed; it joins the list once the journal holds it.
    chooser->setInsertPolicy(QComboBox::NoInsert);
    chooser->setMaxVisibleItems(20);
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser->setMinimumContentsLength(kPartyCharacters);
    return chooser;
}

QLineEdit* registrationNumberBox(const char* objectName) {
    auto* box = window_parts::named<QLineEdit>(objectName);
    // Sized by a sample of T and 13 digits.
    window_parts::fitTo(box, QStringLiteral("T0000000000000"));
    return box;
}

QComboBox* taxCodeChooser(const char* objectName) {
    auto* chooser = window_parts::named<QComboBox>(objectName);
    // Items follow kAllTaxCodes, so index 0 is its first code, the one restart selects.
    for (const TaxCode code : kAllTaxCodes) chooser->addItem(toQt(taxCodeLabel(code)));
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return chooser;
}

void equipEntryBoxes(const EntryBoxes& boxes) {
    limitToHalfWidthNumbers(boxes.date, kDateBytes);
    limitToBytes(boxes.debitAccount, kAccountNameBytes);
    equipAmountBox(boxes.debitAmount);
    limitToBytes(boxes.creditAccount, kAccountNameBytes);
    equipAmountBox(boxes.creditAmount);
    limitToBytes(boxes.description, kDescriptionBytes);
    limitToBytes(boxes.party, kPartyWidth);
    // setMaxLength counts characters, here the 20 of kRegistrationNumberBytes.
    boxes.registrationNumber->setMaxLength(static_cast<int>(kRegistrationNumberBytes));
    boxes.registrationNumber->setValidator(
        new RegistrationNumberValidator(boxes.registrationNumber));
}

EntryAssistant::EntryAssistant(const EntryBoxes& boxes, LedgerModel& ledgerModel, QObject* parent)
    : QObject(parent), boxes_(boxes), ledgerModel_(ledgerModel) {
    // Changes only mark the list stale; it is rebuilt when the party box is next entered or used.
    connect(&ledgerModel_, &LedgerModel::journalChanged, this, [this] { partiesStale_ = true; });
    connect(&ledgerModel_, &LedgerModel::documentReplaced, this, [this] { partiesStale_ = true; });
    // The list is brought up to date as the user comes to it, before any pick.
    onFocusEnter(boxes_.party, [this] { refreshParties(); });
    connect(boxes_.party, &QComboBox::currentTextChanged, this, &EntryAssistant::partyChanged);
    connect(boxes_.debitAccount, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { proposeFrom(name, true); });
    connect(boxes_.creditAccount, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { proposeFrom(name, false); });
    // Only the user's own pick emits activated.
    connect(boxes_.taxCode, &QComboBox::activated, this, [this] { codeChosen_ = true; });
    // partiesStale_ starts true, so the list is filled at construction.
    refreshParties();
}

void EntryAssistant::restart() {
    // showing_ makes partyChanged ignore the emptied party text; it is cleared before proposeFrom,
    // which returns while showing_ is set.
    showing_ = true;
    boxes_.party->setEditText(QString());
    boxes_.registrationNumber->clear();
    boxes_.taxCode->setCurrentIndex(0);
    showing_ = false;
    filledNumber_.clear();
    codeChosen_ = false;
    // If both accounts propose a code, the credit side's is shown, being set last.
    proposeFrom(boxes_.debitAccount->currentText(), true);
    proposeFrom(boxes_.creditAccount->currentText(), false);
}

void EntryAssistant::showEntry(const JournalEntryTexts& texts) {
    refreshParties();
    showing_ = true;
    boxes_.show(texts);
    showing_ = false;
    // With filledNumber_ empty, a shown number counts as the user's and a party change will not
    // replace it; an empty box can still be filled.
    filledNumber_.clear();
    // A row's own code is kept; a row without one takes the code of an account chosen anew.
    codeChosen_ = !texts.taxCode.empty();
}

void EntryAssistant::refreshParties() {
    if (!partiesStale_) return;
    partiesStale_ = false;
    parties_ = lastRegistrationNumbers(ledgerModel_.document().journal());
    QStringList names;
    for (const auto& entry : parties_) names << toQt(entry.first);
    // When the names match the items one by one, the chooser is left alone, text and cursor
    // included.
    bool same = names.size() == boxes_.party->count();
    for (int i = 0; same && i < names.size(); ++i) same = boxes_.party->itemText(i) == names[i];
    if (same) return;
    // Refilling a chooser empties its text; what the user typed stays.
    const QString typed = boxes_.party->currentText();
    // Setting showing_ keeps the clear and refill from reaching partyChanged; the earlier value is
    // put back, since this may run while an entry is being shown.
    const bool wasShowing = std::exchange(showing_, true);
    boxes_.party->clear();
    boxes_.party->addItems(names);
    // No item is selected, so restoring the text does not pick a list entry.
    boxes_.party->setCurrentIndex(-1);
    boxes_.party->setEditText(typed);
    showing_ = wasShowing;
}

void EntryAssistant::partyChanged(const QString& party) {
    if (showing_) return;
    QLineEdit* number = boxes_.registrationNumber;
    // A number is replaced only when the box is empty or still holds the assistant's own fill.
    // Example: picking a known party fills its number; switching to an unknown one empties it;
    // once the user edits the box, it is left alone.
    if (!number->text().isEmpty() && number->text() != filledNumber_) return;
    refreshParties();
    const auto known = parties_.find(party.toStdString());
    // std::map keeps names in key order; a party not in the map gives an empty number.
    const QString found = known != parties_.end() ? toQt(known->second) : QString();
    number->setText(found);
    filledNumber_ = found;
}

void EntryAssistant::proposeFrom(const QString& account, bool debit) {
    // An unknown account name proposes nothing, and a proposal does not set codeChosen_, so a
    // later account change may propose again.
    if (showing_ || codeChosen_) return;
    const AccountRow* row = ledgerModel_.document().findAccountByName(account.toStdString());
    if (row == nullptr) return;
    const TaxCode code = effectiveTaxCode(row->attributes, row->name, row->class1);
    // A sales code is the credit side's, a purchase code the debit side's; 不課税 either.
    if (code == TaxCode::none || (debit ? isSalesCode(code) : isPurchaseCode(code))) return;
    showTaxCode(boxes_.taxCode, std::string(taxCodeLabel(code)));
}

std::optional<std::vector<JournalRow>> confirmEntryRows(const EntryBoxes& boxes,
                                                        const JournalEntryTexts& texts,
                                                        const LedgerDocument& document,
                                                        MessageBoxes& messageBoxes) {
    // Only a warning from readRegistrationNumber stops here; No is the default, and any answer but
    // Yes returns to the number box with its text selected.
    if (const auto warning = readRegistrationNumber(texts.registrationNumber).warning) {
        const QString question =
            text(warning->text) + QLatin1Char('\n') + text(messages::kBookDespiteCheckDigit);
        if (messageBoxes.show(question, MessageIcon::warning, MessageButtons::yesNo,
                              MessageAnswer::no) != MessageAnswer::yes) {
            boxes.registrationNumber->setFocus(Qt::OtherFocusReason);
            boxes.registrationNumber->selectAll();
            return std::nullopt;
        }
    }
    auto rows = rowsOfEntry(buildJournalRow(texts, document), document);
    // rowsOfEntry returns either a refusal, whose notice is shown, or the rows, which are moved
    // out of the variant.
    if (const auto* refused = std::get_if<EntryRefusal>(&rows)) {
        messageBoxes.tell(refused->notice);
        return std::nullopt;
    }
    return std::get<std::vector<JournalRow>>(std::move(rows));
}

}  // namespace tallyleaf
