// The period frame that the report dialogs share (期間設定): すべて, 任意の期間 and
// 期首から任意の日まで with the から and まで date boxes, the rule that enables the boxes,
// and the ReportPeriod they give.
#pragma once

#include "generalledger/report_period.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tallyleaf {

struct PeriodControls {
    QRadioButton* all;     // Option8
    QRadioButton* range;   // Option7
    QRadioButton* toDate;  // Option9
    QLineEdit* fromBox;    // Text2, labelled から
    QLineEdit* toBox;      // Text1, labelled まで

    static PeriodControls make();

    // Lays the options and the boxes out in `frame`.
    void layOut(QGroupBox* frame) const;
    // すべて disables both boxes, 任意の期間 enables both, 期首から任意の日まで only まで.
    void applyRule() const;
    // The selected kind with both texts as typed.
    ReportPeriod period() const;
};

}  // namespace tallyleaf
