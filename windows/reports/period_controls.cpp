/*
 * Creates the period option buttons and date boxes as a PeriodControls, lays them out in a group
 * box, and reads them back as a ReportPeriod. The caller places the frame and calls applyRule
 * whenever an option changes.
 */
#include "windows/reports/period_controls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/cp932_inputs.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

QRadioButton* option(const char* captionText, const char* objectName) {
    auto* radio = named<QRadioButton>(objectName);
    radio->setText(text(captionText));
    return radio;
}

}  // namespace

PeriodControls PeriodControls::make() {
    return {option("すべて(&A)", "Option8"), option("任意の期間(&N)", "Option7"),
            option("期首から任意の日まで(&T)", "Option9"), dateBox("Text2"), dateBox("Text1")};
}

void PeriodControls::layOut(QGroupBox* frame) const {
    auto* column = new QVBoxLayout(frame);
    for (QRadioButton* radio : {all, range, toDate}) column->addWidget(radio);
    auto* dates = new QHBoxLayout;
    dates->addWidget(fromBox);
    dates->addWidget(caption("から", "fromLabel", fromBox));
    dates->addSpacing(8);
    dates->addWidget(toBox);
    dates->addWidget(caption("まで", "toLabel", toBox));
    dates->addStretch(1);
    column->addLayout(dates);
}

void PeriodControls::applyRule() const {
    // For example, with 期首から任意の日まで checked, range is unchecked, so から is disabled, while all is
    // unchecked, so まで is enabled.
    fromBox->setEnabled(range->isChecked());
    toBox->setEnabled(!all->isChecked());
}

ReportPeriod PeriodControls::period() const {
    // When すべて is checked, neither test below sets periodKind, so it keeps the value a default
    // ReportPeriod gives it. Both texts are read even from disabled boxes.
    ReportPeriod period;
    if (range->isChecked()) period.periodKind = PeriodKind::range;
    if (toDate->isChecked()) period.periodKind = PeriodKind::toDate;
    period.fromText = fromBox->text().toStdString();
    period.toText = toBox->text().toStdString();
    return period;
}

}  // namespace tallyleaf
