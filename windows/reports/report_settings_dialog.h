// Form12 "表示・印刷設定": where the user asks for a report (one account's ledger, the income
// statement, the balance sheet, the trial balance or the 消費税集計表), its period and output, and
// runs it into its window. Modeless; it stays open between runs and keeps its settings until it is
// closed.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "generalledger/report_period.h"
#include "reports/report_catalogue.h"
#include "windows/reports/period_controls.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallyleaf {

class BalanceSheetWindow;
class ConsumptionTaxWindow;
class Clock;
class IncomeStatementWindow;
class LedgerWindow;
class MessageBoxes;
class ReportWindow;
class TrialBalanceWindow;
class LedgerModel;

// What happens after a report has been shown in its window.
enum class OutputMode {
    display,  // nothing more
    print,    // the report's spreadsheet output prints it
    save,     // the report's spreadsheet output asks for a file
};

// The windows into which the reports run; they outlive the dialog's runs.
struct ReportWindows {
    LedgerWindow& ledger;
    IncomeStatementWindow& incomeStatement;
    BalanceSheetWindow& balanceSheet;
    TrialBalanceWindow& trialBalance;
    ConsumptionTaxWindow& consumptionTax;

    // The window a report of this kind runs into; nullptr for a kind without one here.
    ReportWindow* windowFor(ReportKind kind) const;
};

class ReportSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    ReportSettingsDialog(LedgerModel& ledgerModel, MessageBoxes& messages, const Clock& clock,
                         ReportWindows windows, QWidget* parent = nullptr);

    // Loads the defaults unless the dialog is loaded, then shows it or brings it forward.
    void showSettings();

    ReportPeriod reportPeriod() const;
    OutputMode outputMode() const;
    bool carryForward() const;

    // The run the run button starts (soukanjou, PL, BS, TB): the report of `kind` (for the
    // general ledger, of `accountName`) into its window, with the period and the output read
    // from the dialog.
    void runReport(ReportKind kind, const QString& accountName = {});

public slots:
    // Closing unloads: the next showSettings starts from the defaults.
    void done(int result) override;

signals:
    // A report has run into its window with the output 印刷 or 保存.
    void sheetOutputRequested(tallyleaf::ReportKind report, tallyleaf::OutputMode mode);

private:
    // The constructor's parts: the frames and the tab order; what the controls do.
    void layOut();
    void connectControls();
    void load();
    void run();
    void fillAccounts();
    void fillStatements();
    void applyPeriodRule();
    void applyBalanceSheetRule();
    // Tells the user and puts the focus back into the box when it holds no date.
    bool holdsDate(QLineEdit* box);
    // Whether the date boxes that the chosen period reads hold dates.
    bool datesReadable();
    bool refuseEmptyJournal();
    void reportFailure(const ReportRefusal& refusal, ReportWindow& window);
    void requestOutput(ReportKind report);
    // Runs `action` when the user moves the focus out of `control`, but not while the dialog is
    // closed or is itself putting the focus back after a message.
    void onLeave(QWidget* control, std::function<void()> action);

    LedgerModel& ledgerModel_;
    MessageBoxes& messages_;
    const Clock& clock_;
    ReportWindows windows_;
    bool loaded_ = false;
    bool returningFocus_ = false;

    QRadioButton* targetAccounts_;
    QRadioButton* targetStatements_;
    QComboBox* itemBox_;
    PeriodControls period_;
    QRadioButton* outputDisplay_;
    QRadioButton* outputPrint_;
    QRadioButton* outputSave_;
    QCheckBox* carryForwardBox_;
    QPushButton* runButton_;
    QPushButton* cancelButton_;
};

}  // namespace tallyleaf
