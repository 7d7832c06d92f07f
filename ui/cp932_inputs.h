// Boxes limited to what the ledger file can hold. Texts are counted in code page 932 bytes (a
// full-width character takes two), so that whatever can be typed fits its field of the file and
// is never cut when saved.
#pragma once

#include <QValidator>

#include <cstddef>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

namespace tallyleaf {

// The widths of the journal's fields in the file; account names are limited to the journal's
// width so that rows booked on them are never cut.
inline constexpr std::size_t kDateBytes = 10;
inline constexpr std::size_t kAmountBytes = 20;
inline constexpr std::size_t kDescriptionBytes = 30;
inline constexpr std::size_t kAccountNameBytes = 30;

// Refuses any edit after which the text would take more than maxBytes in code page 932 or would
// hold a character that code page 932 lacks.
class Cp932LengthValidator : public QValidator {
    Q_OBJECT

public:
    explicit Cp932LengthValidator(std::size_t maxBytes, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;
    std::size_t maxBytes() const { return maxBytes_; }

private:
    std::size_t maxBytes_;
};

void limitToBytes(QLineEdit* box, std::size_t maxBytes);
void limitToBytes(QComboBox* chooser, std::size_t maxBytes);
// The same limit for a box of numbers or dates, which also turns full-width digits, signs,
// slashes and blanks into half-width ones as they come in.
void limitToHalfWidthNumbers(QLineEdit* box, std::size_t maxBytes);

// A date box: kDateBytes of half-width text, and wide enough for a date and no wider, so that a
// hint beside it stays in view.
QLineEdit* dateBox(const char* objectName);

// Right-aligned, limited to an amount field's bytes of half-width text, and written "#,##0" when
// the user moves the focus out of it.
void equipAmountBox(QLineEdit* box);

// An editable chooser of account names showing `shownCharacters` characters: typing picks from
// the list but never adds to it, and completion keeps the case, since names compare exactly.
QComboBox* accountChooser(const char* objectName, int shownCharacters);

// The names that a chooser offers, in its order.
std::vector<std::string> choiceNames(const QComboBox* chooser);

// Empties a chooser's text and leaves nothing chosen.
void emptyChooser(QComboBox* chooser);

}  // namespace tallyleaf
