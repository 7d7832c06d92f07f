// Form13 "総勘定元帳保存": the period and the carry-forward option of the ledger workbook
// export. It reports the user's choice by signal; its owner runs the export.
#pragma once

#include <QDialog>

#include "generalledger/report_period.h"
#include "reports/ledger_workbook.h"
#include "windows/reports/period_controls.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallyleaf {

class Clock;
class MessageBoxes;

class LedgerWorkbookDialog final : public QDialog {
    Q_OBJECT

public:
    LedgerWorkbookDialog(MessageBoxes& messageBoxes, const Clock& clock, QWidget* parent = nullptr);

    // Loads the defaults unless the dialog is loaded (it keeps the last export's settings
    // while hidden), then shows it, its export button named after the file it makes.
    void showForExport(LedgerWorkbookFile file = LedgerWorkbookFile::xls);
    bool isLoaded() const { return loaded_; }

    ReportPeriod reportPeriod() const;
    bool carryForward() const;

    // キャンセル, Esc and the close box unload it.
    void reject() override;

signals:
    // Eｘｃｅｌ保存 with dates that read as dates.
    void exportRequested(const tallyleaf::ReportPeriod& period, bool carryForward);
    void cancelled();

private:
    void load();
    void requestExport();

    MessageBoxes& messageBoxes_;
    const Clock& clock_;
    bool loaded_ = false;

    PeriodControls period_;
    QCheckBox* carryForwardBox_;
    QPushButton* exportButton_;
    QPushButton* cancelButton_;
};

}  // namespace tallyleaf
