// "消費税集計表": the period's 税区分 lines, then the return's lines in its three columns
// (本則課税, 簡易課税, 小規模特例), in a statement window. Filled by the report settings dialog's
// run; it holds the report for the spreadsheet outputs.
#pragma once

#include "windows/reports/statement_window.h"

namespace tallyleaf {

class ConsumptionTaxWindow final : public StatementWindow {
    Q_OBJECT

public:
    explicit ConsumptionTaxWindow(QWidget* parent = nullptr);

    // What is shown: no lines once the window is closed.
    const ConsumptionTaxReport& consumptionTax() const;
};

}  // namespace tallyleaf
