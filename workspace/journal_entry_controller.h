// Journal entry and correction in the main window: "追加(&A)" with its checks, Enter as the
// window's default key, and the one correction window that "選択項目編集(&C)" and a double click
// on a journal line open.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "workspace/entry_boxes.h"

class QAbstractButton;
class QTableView;

namespace tallyleaf {

class JournalCorrectionWindow;

class JournalEntryController final : public QObject {
    Q_OBJECT

public:
    // The entry area's boxes and buttons and the journal list, all inside the window.
    struct Widgets {
        EntryBoxes boxes;
        QAbstractButton* addButton = nullptr;
        QAbstractButton* editButton = nullptr;
        QTableView* journalList = nullptr;
    };

    // Gives the boxes their limits and wires the buttons and the list; lives as long as `window`.
    JournalEntryController(QWidget& window, Widgets widgets, LedgerModel& ledgerModel,
                           MessageBoxes& messageBoxes);

    // "追加(&A)".
    void addEntry();
    // "選択項目編集(&C)": opens the correction window for the selected journal line.
    void editSelectedEntry();
    // Opens the correction window for the row at this journal position, as a double click on
    // its line does; the search window's results open rows through it too.
    void openCorrection(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow(int position);
    void tellRefusal(const EntryRefusal& refused);

    QWidget& window_;
    LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    EntryBoxes boxes_;
    EntryAssistant* assistant_ = nullptr;
    QAbstractButton* addButton_ = nullptr;
    QTableView* journalList_ = nullptr;
    // At most one correction window: a second opening reuses it.
    QPointer<JournalCorrectionWindow> correction_;
};

}  // namespace tallyleaf
