// 全科目を全ページ印刷, once the user has confirmed it: the printer dialog, then one office run
// that prints every account's ledger while the progress window counts the accounts.
#pragma once

#include "ui/sheet_output_services.h"

class QWidget;

namespace tallyleaf {

class MessageBoxes;
class ProgressWindow;
class LedgerModel;

class WholeLedgerPrintRun {
public:
    WholeLedgerPrintRun(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                        SheetOutputServices services, ProgressWindow& progress, QWidget* owner);

    // An empty chart ends at once with "すべて印刷しました。"; an empty journal, a cancelled
    // printer dialog or a failure ends the run without printing more (failures say why).
    void printWholeLedger();  // allinsatsu

private:
    const LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    SheetOutputServices services_;
    ProgressWindow& progress_;
    QWidget* owner_;
};

}  // namespace tallyleaf
