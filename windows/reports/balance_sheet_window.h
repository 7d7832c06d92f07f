// Form10 "貸借対照表": the balance sheet in its statement window. Filled by the report settings
// dialog's run (BS); it holds the sheet for the outputs.
#pragma once

#include <vector>

#include "statements/balance_sheet.h"
#include "windows/reports/statement_window.h"

namespace tallyleaf {

class BalanceSheetWindow final : public StatementWindow {
    Q_OBJECT

public:
    explicit BalanceSheetWindow(QWidget* parent = nullptr);

    // The frame takes the as-of caption, the list the rows.
    void setSheet(const BalanceSheet& sheet) { setReport(sheet); }
    const std::vector<BalanceSheetRow>& rows() const;
};

}  // namespace tallyleaf
