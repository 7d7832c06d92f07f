/*
 * Turns a computed consumption tax report into text tables and writes them onto its template
 * sheet. consumptionTaxTable is the single source of the texts: the sheet fill calls it, and each
 * caller builds the table anew. consumptionTaxSheetFill first uses the table only to find the last
 * row, then hands the report and company name to companySheetFill with fillConsumptionTaxSheet as
 * the writer. fillConsumptionTaxSheet writes the caption in row 4, the 税区分 lines from
 * kConsumptionTaxFirstRow, then the return's heading and lines. The return's rows are placed from
 * the size of kAllTaxCodes, not from how many 税区分 lines the report holds.
 */
#include "reports/consumption_tax_sheet.h"

#include <cstdint>
#include <utility>

#include "ledger/conversions.h"
#include "reports/sheet_table.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/template_files.h"
#include "tax/tax_messages.h"

namespace tallyleaf {
namespace {

// Column counts of the two tables, used as the widths of the cell blocks and of their bordered
// ranges.
constexpr int kCodeColumns = static_cast<int>(kTaxCodeHeadings.size());
constexpr int kReturnColumns = static_cast<int>(kTaxReturnHeadings.size());
// The return's lines whose cells are amounts; 課税売上割合 and 適用 follow them.
constexpr int kReturnAmountLines = 6;

// Formats a count with the same digit grouping as the amounts by treating it as whole units of
// CurrencyValue; when fromUnits yields no value, the plain decimal digits are used.
std::string countText(std::size_t count) {
    const auto value = CurrencyValue::fromUnits(static_cast<std::int64_t>(count));
    return value ? formatAmount(*value) : std::to_string(count);
}

// The heading row is kConsumptionTaxFirstRow plus the number of tax codes; with five codes it
// would be row 6 + 4 + 1 = 11. It depends only on kAllTaxCodes, so the report's line count never
// moves it.
int returnHeadingRow() {
    // One empty row between the two tables; the 税区分 lines are always all of them.
    return kConsumptionTaxFirstRow + static_cast<int>(kAllTaxCodes.size() - 1) + 1;
}

// The last row the fill writes. An empty table leaves only the caption in row 4. Otherwise it is
// the heading row plus the eight return lines, so heading row 11 gives row 19.
int lastRowOf(const ConsumptionTaxTable& table) {
    if (table.codeLines.empty()) return 4;  // the caption only
    return returnHeadingRow() + static_cast<int>(table.returnLines.size());
}

}  // namespace

// Splits hundredths of a percent into a whole part and two decimals, padding a one-digit remainder
// with a zero: 9512 gives "95.12%", and 905 gives "9.05%".
std::string percentText(std::int64_t basisPoints) {
    const std::int64_t whole = basisPoints / 100;
    const std::int64_t hundredths = basisPoints % 100;
    return std::to_string(whole) + (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths) +
           "%";
}

// With no summary lines, both vectors stay empty and taxReturn is never read, so an emptied report
// produces nothing past the caption.
ConsumptionTaxTable consumptionTaxTable(const ConsumptionTaxReport& report) {
    ConsumptionTaxTable table;
    // An emptied window's report: no figures were worked out.
    if (report.summary.lines.empty()) return table;
    // One line per summary line, in summary order, with its label, count, gross, net and tax,
    // matching kTaxCodeHeadings column by column.
    for (const TaxCodeLine& line : report.summary.lines) {
        table.codeLines.push_back({std::string(taxCodeLabel(line.code)), countText(line.rows),
                                   formatAmount(line.gross), formatAmount(line.net),
                                   formatAmount(line.tax)});
    }
    const ConsumptionTaxReturn& figures = report.taxReturn;
    // The pointer to member lets one lambda read the same figure from the standard, simplified and
    // small-business columns. They fill the 本則課税, 簡易課税 and 小規模特例 cells in that order.
    const auto figureLine = [&](const char* label, CurrencyValue ReturnColumn::*figure) {
        table.returnLines.push_back({label, formatAmount(figures.standard.*figure),
                                     formatAmount(figures.simplified.*figure),
                                     formatAmount(figures.smallBusiness.*figure)});
    };
    // This order fixes the row order. The six figure lines are the ones kReturnAmountLines counts,
    // and kTaxPayable comes last among them: the fill's double rule falls on its row, and the
    // window emphasises the line whose label matches it.
    figureLine(messages::kTaxBase, &ReturnColumn::taxBase);
    figureLine(messages::kSalesTax, &ReturnColumn::salesTax);
    figureLine(messages::kDeductiblePurchaseTax, &ReturnColumn::deductibleTax);
    figureLine(messages::kNetTax, &ReturnColumn::netTax);
    figureLine(messages::kLocalTax, &ReturnColumn::localTax);
    figureLine(messages::kTaxPayable, &ReturnColumn::payable);
    // The ratio has text in the second cell only; the other two cells are empty.
    table.returnLines.push_back(
        {messages::kTaxableSalesRatio, percentText(figures.ratio.basisPoints()), "", ""});
    // The 適用 label goes in the fourth cell only, under 小規模特例.
    table.returnLines.push_back({messages::kSmallBusinessRuleLine, "", "",
                                 std::string(smallBusinessRuleLabel(figures.rule))});
    return table;
}

void fillConsumptionTaxSheet(SpreadsheetApplication& application,
                             const ConsumptionTaxReport& report, const std::string& companyName) {
    // A one-by-three block from A4: the company name in A, the period caption in C. Cell B is left
    // unset. Only A4 is shrunk to fit.
    CellBlock caption(1, 3);
    caption.at(0, 0) = companyName;
    caption.at(0, 2) = report.periodCaption;
    application.writeValues(kConsumptionTaxSheet, 4, 1, caption);
    application.setShrinkToFit(kConsumptionTaxSheet, CellRange::cell(4, 1));

    const ConsumptionTaxTable table = consumptionTaxTable(report);
    const int codeLines = static_cast<int>(table.codeLines.size());
    // With no 税区分 lines, only the caption is written. This matches lastRowOf's row 4.
    if (codeLines == 0) return;
    // The label stays as text; the four figure columns pass through amountCell.
    CellBlock codes(codeLines, kCodeColumns);
    for (int i = 0; i < codeLines; ++i) {
        const auto& line = table.codeLines[static_cast<std::size_t>(i)];
        codes.at(i, 0) = line[0];
        for (int column = 1; column < kCodeColumns; ++column) {
            codes.at(i, column) = amountCell(line[static_cast<std::size_t>(column)]);
        }
    }
    application.writeValues(kConsumptionTaxSheet, kConsumptionTaxFirstRow, 1, codes);
    finishTableRows(application, kConsumptionTaxSheet, kConsumptionTaxFirstRow, codeLines, 2,
                    kCodeColumns);

    // The return's heading looks like the template's headings of row 5.
    const int headingRow = returnHeadingRow();
    // The return's heading is written from kTaxReturnHeadings, then centred and boxed with thin
    // lines on every edge.
    CellBlock headings(1, kReturnColumns);
    for (int column = 0; column < kReturnColumns; ++column) {
        headings.at(0, column) = std::string(kTaxReturnHeadings[static_cast<std::size_t>(column)]);
    }
    application.writeValues(kConsumptionTaxSheet, headingRow, 1, headings);
    const CellRange headingRange = CellRange::rows(headingRow, headingRow, 1, kReturnColumns);
    application.setHorizontalAlignment(kConsumptionTaxSheet, headingRange,
                                       HorizontalAlignment::center);
    application.setBorders(kConsumptionTaxSheet, headingRange, BorderEdges::all,
                           {BorderStyle::continuous, BorderWeight::thin});

    const int returnLines = static_cast<int>(table.returnLines.size());
    // The first kReturnAmountLines rows pass through amountCell; the ratio and 適用 rows stay as
    // text. After that, the ratio's text cell is replaced by a fraction: 9512 becomes 0.9512.
    CellBlock figures(returnLines, kReturnColumns);
    for (int i = 0; i < returnLines; ++i) {
        const auto& line = table.returnLines[static_cast<std::size_t>(i)];
        figures.at(i, 0) = line[0];
        for (int column = 1; column < kReturnColumns; ++column) {
            const std::string& cell = line[static_cast<std::size_t>(column)];
            figures.at(i, column) = i < kReturnAmountLines ? amountCell(cell) : CellValue{cell};
        }
    }
    // The ratio as a number, so that it can be used in the spreadsheet.
    figures.at(kReturnAmountLines, 1) =
        static_cast<double>(report.taxReturn.ratio.basisPoints()) / 10000.0;
    const int firstFigureRow = headingRow + 1;
    application.writeValues(kConsumptionTaxSheet, firstFigureRow, 1, figures);
    // Only the six amount rows go through finishTableRows. The ratio and 適用 rows get their own
    // format and borders below.
    finishTableRows(application, kConsumptionTaxSheet, firstFigureRow, kReturnAmountLines, 2,
                    kReturnColumns);
    // The row straight after the six amount rows holds 課税売上割合. The row after it holds 適用, whose
    // cells B to D are centred.
    const int ratioRow = firstFigureRow + kReturnAmountLines;
    // The fraction written above shows here as a percentage: 0.9512 appears as 95.12%.
    application.setNumberFormat(kConsumptionTaxSheet, CellRange::cell(ratioRow, 2), "0.00%");
    application.setHorizontalAlignment(
        kConsumptionTaxSheet, CellRange::rows(ratioRow + 1, ratioRow + 1, 2, kReturnColumns),
        HorizontalAlignment::center);
    // Hairlines box every cell from the ratio row to the last return line, which covers the ratio
    // and 適用 rows.
    application.setBorders(
        kConsumptionTaxSheet,
        CellRange::rows(ratioRow, firstFigureRow + returnLines - 1, 1, kReturnColumns),
        BorderEdges::all, {BorderStyle::continuous, BorderWeight::hairline});
    // A rule over 納付税額, the line the return ends in.
    const int payableRow = firstFigureRow + kReturnAmountLines - 1;
    // The payable row is the sixth figure line, firstFigureRow + 5. Only its top edge gets the
    // double line.
    application.setBorders(kConsumptionTaxSheet,
                           CellRange::rows(payableRow, payableRow, 1, kReturnColumns),
                           BorderEdges::top, {BorderStyle::doubleLine, BorderWeight::thin});
}

SheetFill consumptionTaxSheetFill(ConsumptionTaxReport report, std::string companyName,
                                  const std::string& templateDirectory) {
    // The table is built here just to find the last row; fillConsumptionTaxSheet builds it again
    // when it writes. The report and company name are moved into the fill.
    const int lastRow = lastRowOf(consumptionTaxTable(report));
    return companySheetFill(kConsumptionTaxTemplate, templateDirectory, kConsumptionTaxSheet,
                            lastRow, std::move(report), std::move(companyName),
                            &fillConsumptionTaxSheet);
}

}  // namespace tallyleaf
