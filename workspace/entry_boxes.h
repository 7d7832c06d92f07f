// The six inputs of a journal row as the entry area and the correction window show them, with
// the behaviour both share: limits counted in code page 932 bytes, and amounts written "#,##0"
// when the focus leaves them.
#pragma once

#include <QValidator>

#include <cstddef>
#include <string>
#include <vector>

#include "workspace/journal_entry.h"
#include "workspace/message_boxes.h"

class QComboBox;
class QLineEdit;

namespace tallyleaf {

// Bytes in code page 932, so that whatever can be typed fits its field of the ledger file and is
// never cut when saved. The accounts' limit is the journal's field width.
inline constexpr std::size_t kDateBytes = 10;
inline constexpr std::size_t kAmountBytes = 20;
inline constexpr std::size_t kDescriptionBytes = 30;
inline constexpr std::size_t kAccountNameBytes = 30;

// Refuses any edit after which the text would take more than maxBytes in code page 932 (a
// full-width character takes two) or would hold a character that code page 932 lacks.
class Cp932LengthValidator final : public QValidator {
    Q_OBJECT

public:
    explicit Cp932LengthValidator(std::size_t maxBytes, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;
    std::size_t maxBytes() const { return maxBytes_; }

private:
    std::size_t maxBytes_;
};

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

// An amount box: right-aligned, limited to an amount field's bytes, and written "#,##0" when the
// user moves the focus out of it.
void equipAmountBox(QLineEdit* box);

// Gives the boxes their limits and alignment, the choosers their exact-name behaviour, and the
// amount boxes their formatting.
void equipEntryBoxes(const EntryBoxes& boxes);

// The names that a chooser offers, in its order.
std::vector<std::string> choiceNames(const QComboBox* chooser);

// Empties a chooser's text and leaves nothing chosen.
void emptyChooser(QComboBox* chooser);

// Shows why an entry or a correction was refused.
void tellRefusal(MessageBoxes& messageBoxes, const EntryRefusal& refusal);

}  // namespace tallyleaf
