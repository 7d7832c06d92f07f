// The dialog in which the user says how to read a statement file whose header no layout knows:
// the file's first records, which of them is the header line, which column holds each part of a
// line, and the layout's name. The layout it makes is recognised by that header from then on.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "bankimport/statement_layout.h"
#include "ledger/csv_reader.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tallyleaf {

class MessageBoxes;

class LayoutMappingDialog final : public QDialog {
    Q_OBJECT

public:
    // The parts of a line, in the order the dialog asks for them.
    static constexpr std::array<bankimport::ColumnRole, 8> kRoles{
        bankimport::ColumnRole::date,    bankimport::ColumnRole::description,
        bankimport::ColumnRole::memo,    bankimport::ColumnRole::paidOut,
        bankimport::ColumnRole::paidIn,  bankimport::ColumnRole::signedAmount,
        bankimport::ColumnRole::balance, bankimport::ColumnRole::rowId};

    LayoutMappingDialog(MessageBoxes& messageBoxes, QWidget* parent = nullptr);

    // Shows the file's first records, the header line guessed, and opens window-modal. A layout
    // may not take the name of a user's layout or a built-in one.
    void showFor(std::vector<CsvRecord> records,
                 std::vector<bankimport::StatementLayout> userLayouts);

    // Which record is the header line (an index into the records shown).
    void chooseHeaderLine(int record);
    // The column (from 0) that holds the part; -1 for none.
    void chooseColumn(bankimport::ColumnRole role, int column);
    int chosenColumn(bankimport::ColumnRole role) const;

    // The layout as the choosers say, or the text of what is missing.
    std::variant<bankimport::StatementLayout, const char*> layout() const;

    // OK: a layout that lacks something is refused in a message box and the dialog stays.
    void accept() override;

signals:
    void layoutMapped(const bankimport::StatementLayout& layout);

private:
    void fillRecordTable();
    void fillColumnChoosers();
    // Each part in the column whose heading names it (取引日, お引出し, 残高, ...), once.
    void guessColumns();
    QComboBox* chooserOf(bankimport::ColumnRole role) const;

    MessageBoxes& messageBoxes_;
    std::vector<CsvRecord> records_;
    std::vector<bankimport::StatementLayout> userLayouts_;

    QTableWidget* recordTable_ = nullptr;
    QComboBox* headerLineChooser_ = nullptr;
    std::array<QComboBox*, kRoles.size()> columnChoosers_{};
    QLineEdit* nameBox_ = nullptr;
};

}  // namespace tallyleaf
