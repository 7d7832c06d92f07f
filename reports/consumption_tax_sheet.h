// The 消費税集計表 as texts, shared by its window, its CSV and its sheet, and its cell map on
// "taxfile.xls": A4 the company name, C4 the period caption, one boxed row per 税区分 from row 6
// (A 税区分, B 件数, C 税込金額, D 税抜金額, E 消費税額), then after an empty row the return's
// heading (項目, 本則課税, 簡易課税, 小規模特例) and its lines.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "reports/report_catalogue.h"
#include "spreadsheet/sheet_output_run.h"

namespace tallyleaf {

inline constexpr int kConsumptionTaxSheet = 1;
inline constexpr int kConsumptionTaxFirstRow = 6;

inline constexpr std::array<const char*, 5> kTaxCodeHeadings{"税区分", "件数", "税込金額",
                                                             "税抜金額", "消費税額"};
inline constexpr std::array<const char*, 4> kTaxReturnHeadings{"項目", "本則課税", "簡易課税",
                                                               "小規模特例"};

// Amounts and counts as "#,##0". 課税売上割合 stands in the 本則課税 column only, the one whose
// deduction it changes, as a percentage with two decimals rounded down ("95.12%"), as the return
// form writes it; 適用 only in the 小規模特例 column. Empty for a report with no 税区分 lines (an
// emptied window's).
struct ConsumptionTaxTable {
    std::vector<std::array<std::string, kTaxCodeHeadings.size()>> codeLines;
    std::vector<std::array<std::string, kTaxReturnHeadings.size()>> returnLines;
};

ConsumptionTaxTable consumptionTaxTable(const ConsumptionTaxReport& report);

// "95.12%" for 9512 hundredths of a percent.
std::string percentText(std::int64_t basisPoints);

void fillConsumptionTaxSheet(SpreadsheetApplication& application,
                             const ConsumptionTaxReport& report, const std::string& companyName);

// The whole run, with the template from `templateDirectory`.
SheetFill consumptionTaxSheetFill(ConsumptionTaxReport report, std::string companyName,
                                  const std::string& templateDirectory);

}  // namespace tallyleaf
