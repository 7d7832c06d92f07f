/*
 * Builds Form13 from a shared PeriodControls frame, a carry-forward check box and two buttons, and
 * turns a click on the export button into exportRequested once every enabled date box holds a
 * date. load fills in today's date and the すべて option only while the dialog is unloaded, so
 * showing it again after an export keeps the last choices. reject clears loaded_, so the next
 * showing starts from the defaults again.
 */
#include "windows/reports/ledger_workbook_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"
#include "ui/clock.h"
#include "ui/cp932_inputs.h"
#include "ui/message_boxes.h"
#include "ui/window_parts.h"

namespace tallyleaf {
using namespace window_parts;

namespace {

constexpr const char* kWorkbookXlsButton = "Eｘｃｅｌ保存(&S)";
constexpr const char* kWorkbookPdfButton = "PDF保存(&S)";

}  // namespace

LedgerWorkbookDialog::LedgerWorkbookDialog(MessageBoxes& messageBoxes, const Clock& clock,
                                           QWidget* parent)
    : QDialog(parent),
      messageBoxes_(messageBoxes),
      clock_(clock),
      period_(PeriodControls::make()),
      carryForwardBox_(named<QCheckBox>("Check1")),
      exportButton_(button(kWorkbookXlsButton, "Command2")),
      cancelButton_(button("キャンセル(&C)", "Command1")) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(text("総勘定元帳保存"));
    useFixedFrame(this);

    auto* period = named<QGroupBox>("Frame5");
    period->setTitle(text("期間設定"));
    period_.layOut(period);

    auto* options = named<QGroupBox>("Frame2");
    options->setTitle(text("オプション"));
    carryForwardBox_->setText(text("次期繰越をする（勘定科目のみ）"));
    (new QHBoxLayout(options))->addWidget(carryForwardBox_);

    exportButton_->setDefault(true);
    cancelButton_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportButton_);
    buttons->addWidget(cancelButton_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(period);
    column->addWidget(options);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // The option being unchecked also emits toggled, with false; only the one that becomes checked
    // reapplies the rule.
    for (QRadioButton* radio : {period_.all, period_.range, period_.toDate}) {
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) period_.applyRule();
        });
    }
    connect(exportButton_, &QPushButton::clicked, this, &LedgerWorkbookDialog::requestExport);
    connect(cancelButton_, &QPushButton::clicked, this, &LedgerWorkbookDialog::reject);
}

void LedgerWorkbookDialog::showForExport(LedgerWorkbookFile file) {
    if (!loaded_) load();
    // The button says what it makes; the dialog is otherwise the same for both.
    exportButton_->setText(
        text(file == LedgerWorkbookFile::pdf ? kWorkbookPdfButton : kWorkbookXlsButton));
    present(this);
}

void LedgerWorkbookDialog::load() {
    const QString today = QString::fromStdString(formatDate(clock_.today(), DatePattern::slashed));
    period_.fromBox->setText(today);
    period_.toBox->setText(today);
    // If すべて was already checked, setChecked emits no toggled, so applyRule below is still needed
    // to set the boxes.
    period_.all->setChecked(true);
    carryForwardBox_->setChecked(false);
    period_.applyRule();
    loaded_ = true;
}

ReportPeriod LedgerWorkbookDialog::reportPeriod() const { return period_.period(); }

bool LedgerWorkbookDialog::carryForward() const { return carryForwardBox_->isChecked(); }

void LedgerWorkbookDialog::requestExport() {
    // Only the boxes the period reads must hold dates; the others keep what they show.
    for (QLineEdit* box : {period_.fromBox, period_.toBox}) {
        // A disabled box is skipped whatever it holds. The first enabled box without a date gets
        // the notice, the focus and a full selection, and nothing is emitted.
        if (!box->isEnabled() || isDateText(box->text().toStdString())) continue;
        messageBoxes_.tell(text(messages::kNotADate), MessageIcon::none);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return;
    }
    emit exportRequested(reportPeriod(), carryForward());
}

void LedgerWorkbookDialog::reject() {
    // Cleared before the dialog closes, so the next showForExport reloads the defaults; cancelled
    // is emitted only after the close.
    loaded_ = false;
    QDialog::reject();
    emit cancelled();
}

}  // namespace tallyleaf
