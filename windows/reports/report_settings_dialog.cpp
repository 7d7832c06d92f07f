/*
 * Builds the report settings dialog and turns its choices into a report run. The constructor
 * creates the controls, `layOut` arranges them into four frames with a fixed tab order, and
 * `connectControls` wires the focus-leave actions and the buttons. `showSettings` loads the
 * defaults only while `loaded_` is false, and `done` clears it, so the settings persist between
 * runs until the dialog closes. `run` checks the typed item against the list and checks the dates
 * the period reads. It then runs a listed statement by its title, or otherwise an account's
 * general ledger. `runReport` refuses an empty journal, shows the window, computes the report
 * through its catalogue entry, and either hands the result to the window or reports the refusal.
 */
#include "windows/reports/report_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "generalledger/account_ledger.h"
#include "generalledger/general_ledger_messages.h"
#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "statements/trial_balance.h"
#include "ui/clock.h"
#include "ui/cp932_inputs.h"
#include "ui/focus_hooks.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/window_parts.h"
#include "windows/accounts/account_fields.h"
#include "windows/reports/balance_sheet_window.h"
#include "windows/reports/consumption_tax_window.h"
#include "windows/reports/income_statement_window.h"
#include "windows/reports/ledger_window.h"
#include "windows/reports/trial_balance_window.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// Creates an unparented radio button; it takes its parent when `layOut` adds it to a layout inside
// a frame.
QRadioButton* option(const char* caption, const char* objectName) {
    auto* radio = new QRadioButton(text(caption));
    radio->setObjectName(QString::fromLatin1(objectName));
    return radio;
}

// Same pattern for the group boxes; `layOut` parents each one through the dialog's grid.
QGroupBox* frame(const char* caption, const char* objectName) {
    auto* box = new QGroupBox(text(caption));
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

QComboBox* itemChooser() {
    // Typing picks from the list but never adds to it: the run button tests the text against it.
    QComboBox* chooser = accountChooser("Combo4", 15);
    // Limits the typed text to `kAccountNameBytes`, the limit used for account names.
    limitToBytes(chooser, kAccountNameBytes);
    return chooser;
}

// Enter in the item box presses the run button. An editable combo box does not always pass Enter
// on to the dialog, so the box presses the button itself; the run then starts without any box
// losing the focus.
class EnterPresses final : public QObject {
public:
    // The filter is parented to the box, so it is deleted along with the box; `connectControls`
    // creates it with `new` and keeps no pointer to it.
    EnterPresses(QComboBox* box, QPushButton* target) : QObject(box), target_(target) {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // All other events pass on to the box unchanged.
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Any modifier other than the keypad flag (Shift+Enter, for example) lets the key through;
        // keypad Enter carries `KeypadModifier` and still counts.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        target_->click();
        // Returning true consumes the key, so the combo box does not also handle it.
        return true;
    }

private:
    // Not owned: the button belongs to the dialog.
    QPushButton* target_;
};

// Collects every item's text; `run` requires the typed text to match one of them exactly.
QStringList choices(const QComboBox* chooser) {
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i) items << chooser->itemText(i);
    return items;
}

}  // namespace

// Scans a table of the five windows. Any other kind yields nullptr, and `runReport` then returns
// without running anything.
ReportWindow* ReportWindows::windowFor(ReportKind kind) const {
    const std::pair<ReportKind, ReportWindow*> windows[] = {
        {ReportKind::generalLedger, &ledger},
        {ReportKind::incomeStatement, &incomeStatement},
        {ReportKind::balanceSheet, &balanceSheet},
        {ReportKind::trialBalance, &trialBalance},
        {ReportKind::consumptionTax, &consumptionTax},
    };
    for (const auto& [shown, window] : windows) {
        if (shown == kind) return window;
    }
    return nullptr;
}

// The controls are made in the member initializers, before `layOut` places them and
// `connectControls` wires them. The dialog stays unloaded until the first `showSettings`.
ReportSettingsDialog::ReportSettingsDialog(LedgerModel& ledgerModel, MessageBoxes& messages,
                                           const Clock& clock, ReportWindows windows,
                                           QWidget* parent)
    : QDialog(parent),
      ledgerModel_(ledgerModel),
      messages_(messages),
      clock_(clock),
      windows_(windows),
      targetAccounts_(option("勘定科目(&K)", "Option1")),
      targetStatements_(option("財務諸表(&Z)", "Option2")),
      itemBox_(itemChooser()),
      period_(PeriodControls::make()),
      outputDisplay_(option("表示(&H)", "Option3")),
      outputPrint_(option("印刷(&P)", "Option4")),
      outputSave_(option("保存(&S)", "Option5")),
      carryForwardBox_(named<QCheckBox>("Check1")),
      runButton_(button("表示・印刷・Eｘｃｅｌ保存(&E)", "Command2")),
      cancelButton_(button("キャンセル(&C)", "Command1")) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(text("表示・印刷設定"));
    useFixedFrame(this);

    layOut();
    connectControls();
}

void ReportSettingsDialog::layOut() {
    QGroupBox* target = frame("表示・印刷対象", "targetFrame");
    auto* targetGrid = new QGridLayout(target);
    targetGrid->addWidget(targetAccounts_, 0, 0);
    targetGrid->addWidget(targetStatements_, 0, 1);
    targetGrid->addWidget(caption("項目選択", "itemLabel", itemBox_), 1, 0);
    targetGrid->addWidget(itemBox_, 2, 0, 1, 2);
    // Row 3 takes the spare height, so the label and item box stay at the top when the period
    // frame beside them is taller.
    targetGrid->setRowStretch(3, 1);

    QGroupBox* period = frame("期間設定", "periodFrame");
    // `PeriodControls` lays its own period options and date boxes into this frame.
    period_.layOut(period);

    QGroupBox* output = frame("表示・印刷設定", "outputFrame");
    auto* outputRow = new QHBoxLayout(output);
    for (QRadioButton* radio : {outputDisplay_, outputPrint_, outputSave_}) {
        outputRow->addWidget(radio);
    }
    outputRow->addStretch(1);

    carryForwardBox_->setText(text("次期繰越をする（勘定科目のみ）"));
    QGroupBox* options = frame("オプション", "optionFrame");
    auto* optionRow = new QHBoxLayout(options);
    optionRow->addWidget(carryForwardBox_);

    auto* frames = new QGridLayout;
    frames->addWidget(target, 0, 0);
    frames->addWidget(period, 0, 1);
    frames->addWidget(output, 1, 0);
    frames->addWidget(options, 1, 1);

    auto* notice = new QLabel(text("注意：この財務諸表では経過勘定の計算は一切行いません！"));
    notice->setObjectName(QStringLiteral("noticeLabel1"));
    auto* advice = new QLabel(text("厳密に計算を行いたい場合は仕訳を起こしてください。"));
    advice->setObjectName(QStringLiteral("noticeLabel2"));

    // As the default button, it runs on Enter from other controls. The item box gets
    // `EnterPresses` because an editable combo may keep Enter for itself.
    runButton_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(runButton_);
    buttons->addWidget(cancelButton_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(frames);
    column->addWidget(notice);
    column->addWidget(advice);
    column->addSpacing(6);
    column->addLayout(buttons);
    // `SetFixedSize` holds the dialog at its layout's size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // The tab order follows the frames from target to period, output and option, then the buttons.
    QWidget* const order[] = {targetAccounts_, targetStatements_, itemBox_,        period_.all,
                              period_.range,   period_.toDate,    period_.fromBox, period_.toBox,
                              outputDisplay_,  outputPrint_,      outputSave_,     carryForwardBox_,
                              runButton_,      cancelButton_};
    // Chains neighbouring pairs: 14 widgets give 13 `setTabOrder` calls.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void ReportSettingsDialog::connectControls() {
    // `toggled` also fires with false for the option being unchecked. Testing `checked` makes each
    // change apply the period rule once, not twice.
    for (QRadioButton* radio : {period_.all, period_.range, period_.toDate}) {
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) applyPeriodRule();
        });
    }
    // The list follows the target option that the focus last left, not the one selected.
    onLeave(targetAccounts_, [this] { fillAccounts(); });
    onLeave(targetStatements_, [this] { fillStatements(); });
    // Leaving the item box applies the balance sheet rule, so the range option is checked against
    // whichever item the box now shows.
    onLeave(itemBox_, [this] { applyBalanceSheetRule(); });
    // A date box that does not hold a date takes the focus back and shows a message.
    onLeave(period_.fromBox, [this] { holdsDate(period_.fromBox); });
    onLeave(period_.toBox, [this] { holdsDate(period_.toBox); });

    new EnterPresses(itemBox_, runButton_);
    connect(runButton_, &QPushButton::clicked, this, &ReportSettingsDialog::run);
    // Escape and the close box reject, which unloads the dialog just as キャンセル does.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Both flags are read each time the focus leaves, not when connecting. So one wrapper suppresses
// the action while the dialog is unloaded (during `load` and after `done`) and while `holdsDate`
// is returning the focus.
void ReportSettingsDialog::onLeave(QWidget* control, std::function<void()> action) {
    onFocusLeave(control, [this, action = std::move(action)] {
        if (loaded_ && !returningFocus_) action();
    });
}

// Calling this again while loaded keeps every setting and only brings the dialog forward.
void ReportSettingsDialog::showSettings() {
    if (!loaded_) load();
    present(this);
}

// Resets each control to its default: accounts as the target, the whole period, display output and
// no carry forward.
void ReportSettingsDialog::load() {
    targetAccounts_->setChecked(true);
    // Re-enabled because `applyBalanceSheetRule` may have disabled it while the balance sheet was
    // chosen earlier.
    period_.range->setEnabled(true);
    period_.all->setChecked(true);
    outputDisplay_->setChecked(true);
    carryForwardBox_->setChecked(false);
    // The list is filled first, since its count decides how the date boxes start.
    fillAccounts();
    if (itemBox_->count() == 0) {
        // Without accounts the boxes stay empty and open, whatever the period.
        period_.fromBox->clear();
        period_.toBox->clear();
        period_.fromBox->setEnabled(true);
        period_.toBox->setEnabled(true);
    } else {
        // With accounts present, both boxes start at the clock's date in the slashed pattern.
        // `applyPeriodRule` then applies the rule for the checked period option.
        const QString today =
            QString::fromStdString(formatDate(clock_.today(), DatePattern::slashed));
        period_.fromBox->setText(today);
        period_.toBox->setText(today);
        applyPeriodRule();
    }
    itemBox_->setFocus(Qt::OtherFocusReason);
    // Set last, so focus moves made while loading run no leave actions.
    loaded_ = true;
}

void ReportSettingsDialog::done(int result) {
    // Cleared before `QDialog::done` closes the dialog. The focus leaving as it closes therefore
    // runs nothing, and the next `showSettings` reloads the defaults.
    loaded_ = false;
    QDialog::done(result);
}

ReportPeriod ReportSettingsDialog::reportPeriod() const { return period_.period(); }

// Print is tested before save; with neither checked, the mode is display.
OutputMode ReportSettingsDialog::outputMode() const {
    if (outputPrint_->isChecked()) return OutputMode::print;
    if (outputSave_->isChecked()) return OutputMode::save;
    return OutputMode::display;
}

bool ReportSettingsDialog::carryForward() const { return carryForwardBox_->isChecked(); }

void ReportSettingsDialog::fillAccounts() {
    fillChooser(itemBox_, ledgerModel_.document().accountNames());
}

void ReportSettingsDialog::fillStatements() { fillChooser(itemBox_, settingsReportTitles()); }

void ReportSettingsDialog::applyPeriodRule() { period_.applyRule(); }

// Compares the item text with the balance sheet's catalogue title. While that title is chosen, a
// checked range option falls back to the whole period and range is disabled. Any other item
// enables range again.
void ReportSettingsDialog::applyBalanceSheetRule() {
    const bool balanceSheet =
        itemBox_->currentText() == text(reportEntry(ReportKind::balanceSheet).title);
    if (balanceSheet && period_.range->isChecked()) period_.all->setChecked(true);
    period_.range->setEnabled(!balanceSheet);
}

// On failure, `returningFocus_` covers both the message and the `setFocus`. The focus leaving for
// the message box or moving back therefore does not run the leave actions again.
bool ReportSettingsDialog::holdsDate(QLineEdit* box) {
    if (isDateText(box->text().toStdString())) return true;
    returningFocus_ = true;
    messages_.tell(text(messages::kNotADate), MessageIcon::none);
    box->setFocus(Qt::OtherFocusReason);
    returningFocus_ = false;
    return false;
}

// The whole period reads neither box, range reads both and to-date reads only the end box. The
// boxes are tested in order, and the first failure stops the check, so only one message appears.
bool ReportSettingsDialog::datesReadable() {
    std::vector<QLineEdit*> read;
    if (period_.range->isChecked()) read = {period_.fromBox, period_.toBox};
    if (period_.toDate->isChecked()) read = {period_.toBox};
    for (QLineEdit* box : read) {
        if (!holdsDate(box)) return false;
    }
    return true;
}

void ReportSettingsDialog::run() {
    const QString typed = itemBox_->currentText();
    // For example, a partly typed name that is not in the list is refused: the box is emptied and
    // the message starts with the typed text.
    if (!choices(itemBox_).contains(typed)) {
        emptyChooser(itemBox_);
        messages_.tell(typed + text(messages::kNotListed), MessageIcon::error);
        return;
    }
    // Enter in the item box runs without any date box losing the focus, so test them here too.
    if (!datesReadable()) return;
    // A statement's title names the statement, whichever list shows it.
    const ReportEntry* statement = findReportByTitle(typed.toStdString());
    // Only a title with `listedInSettings` runs as a statement. Any other listed text, including
    // an unlisted catalogue title, runs as an account's general ledger.
    if (statement != nullptr && statement->listedInSettings) {
        runReport(statement->kind);
    } else {
        runReport(ReportKind::generalLedger, typed);
    }
}

// Returns true after telling the `noJournal` failure, so `runReport` stops before showing any
// window.
bool ReportSettingsDialog::refuseEmptyJournal() {
    if (!ledgerModel_.document().journal().empty()) return false;
    const LedgerFailure failure = LedgerFailure::of(LedgerFailure::Kind::noJournal);
    messages_.tell(failure.notice);
    return true;
}

void ReportSettingsDialog::reportFailure(const ReportRefusal& refusal, ReportWindow& window) {
    if (refusal.badRange) {
        // The window stays open and empty; the start date is what the user is to correct.
        messages_.tell(refusal.notice);
        // `present` brings the dialog back in front of the window before the focus moves into the
        // start box.
        present(this);
        period_.fromBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Nothing to show: the window goes out of the way and the dialog comes back to the front.
    window.hide();
    messages_.tell(refusal.notice);
    present(this);
}

// The window is shown before computing, so on a refusal it either stays open (bad range) or is
// hidden again. `accountName` is empty for statements.
void ReportSettingsDialog::runReport(ReportKind kind, const QString& accountName) {
    ReportWindow* window = windows_.windowFor(kind);
    if (window == nullptr || refuseEmptyJournal()) return;
    window->showForRun(accountName);
    // The period and carry-forward flag are read from the controls at run time; the last field is
    // left value-initialized.
    const ReportRequest request{reportPeriod(), accountName.toStdString(), carryForward(), {}};
    const ReportResult result = reportEntry(kind).compute(ledgerModel_.document(), request);
    if (const auto* refusal = std::get_if<ReportRefusal>(&result)) {
        reportFailure(*refusal, *window);
        return;
    }
    window->setReport(std::get<ComputedReport>(result));
    // Output is requested only after the window holds the report.
    requestOutput(kind);
}

void ReportSettingsDialog::requestOutput(ReportKind report) {
    const OutputMode mode = outputMode();
    // Display needs nothing more; print and save are emitted for a listener to carry out.
    if (mode != OutputMode::display) emit sheetOutputRequested(report, mode);
}

}  // namespace tallyleaf
