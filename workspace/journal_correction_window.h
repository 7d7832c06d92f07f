// The window "仕訳訂正": changes or deletes one journal row. It is modeless, so the journal may
// change while it is open; it holds its row by id and refuses to act once that row is gone.
#pragma once

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "workspace/entry_boxes.h"

class QComboBox;

namespace tallyleaf {

class JournalCorrectionWindow final : public QDialog {
    Q_OBJECT

public:
    // The row must be in the journal now.
    JournalCorrectionWindow(LedgerModel& ledgerModel, MessageBoxes& messageBoxes, JournalRowId row,
                            QWidget* parent = nullptr);

    JournalRowId rowId() const { return rowId_; }

    // Shows another row, dropping whatever was typed for the previous one. The row must be in the
    // journal now. Either row of a 税抜経理 pair shows the entry as typed, its amounts gross.
    void load(JournalRowId row);

signals:
    // The corrected row now stands at this position.
    void rowCorrected(int position);

private:
    void change();
    void remove();
    // Where the row stands now; tells the user and gives nullopt when it has been deleted.
    std::optional<std::size_t> currentPosition();
    void fillChooser(QComboBox* chooser, std::string_view ownName);

    LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    JournalRowId rowId_ = 0;
    EntryBoxes boxes_;
    EntryAssistant* assistant_ = nullptr;
};

}  // namespace tallyleaf
