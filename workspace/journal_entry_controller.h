// Journal entry and correction in the main window: "追加(&A)" with its checks, Enter as the
// window's default key, and the one correction window that "選択項目編集(&C)" and a double click
// on a journal line open.
#pragma once

#include <QObject>
#include <QPointer>

#include "workspace/entry_boxes.h"
#include "workspace/message_boxes.h"
#include "workspace/workspace.h"

class QAbstractButton;
class QMainWindow;
class QTableView;

namespace tallyleaf {

class JournalCorrectionWindow;

class JournalEntryController final : public QObject {
    Q_OBJECT

public:
    // Takes the entry area's boxes, buttons and the journal list from the window by their object
    // names; lives as long as the window.
    JournalEntryController(QMainWindow& window, Workspace& workspace, MessageBoxes& messageBoxes);

    // "追加(&A)".
    void addEntry();
    // "選択項目編集(&C)": opens the correction window for the selected journal line.
    void editSelectedEntry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openCorrection(int position);
    void showRow(int position);

    QMainWindow& window_;
    Workspace& workspace_;
    MessageBoxes& messageBoxes_;
    EntryBoxes boxes_;
    QAbstractButton* addButton_ = nullptr;
    QTableView* journalList_ = nullptr;
    // At most one correction window: a second opening reuses it.
    QPointer<JournalCorrectionWindow> correction_;
};

}  // namespace tallyleaf
