// The 消費税集計表: the period's rows summed per 税区分 and the return's figures, as the window
// lists them, as CSV and on "taxfile.xls".
#include "reports/report_entries.h"

#include <optional>
#include <utility>

#include "ledger/bad_data.h"
#include "ledger/csv_writer.h"
#include "reports/consumption_tax_sheet.h"
#include "reports/report_results.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "spreadsheet/template_files.h"
#include "statements/statement_accounts.h"
#include "tax/tax_messages.h"
#include "tax/transitional_deduction.h"

namespace tallyleaf {
namespace {

// The period as the statements resolve it, so that the same dates give the same refusals and
// the same caption; the return's period runs from the journal's first date for all and toDate.
std::variant<ConsumptionTaxReport, LedgerFailure> computeConsumptionTax(
    const LedgerDocument& document, const ReportPeriod& period) {
    auto resolved = resolvePeriod(document, period);
    if (auto* failure = std::get_if<LedgerFailure>(&resolved)) return std::move(*failure);
    const PeriodRows& rows = std::get<PeriodRows>(resolved);
    const std::optional<int> firstDay = rows.startDate
                                            ? std::optional<int>(dateNumber(*rows.startDate))
                                            : dateNumber(document.journal()[rows.firstRow].date);
    auto summary = summarizeTax(document, firstDay, dateNumber(rows.endDate));
    if (auto* notice = std::get_if<Notice>(&summary)) {
        return LedgerFailure{LedgerFailure::Kind::badData, std::move(*notice)};
    }
    ConsumptionTaxReport report;
    report.periodCaption = statement_detail::periodCaption(document, period, rows);
    report.summary = std::get<TaxSummary>(std::move(summary));
    const auto figures = computeConsumptionTaxReturn(report.summary.returnInput);
    if (!figures) {
        return LedgerFailure::badDataFailure(bad_data::amountOverflow(messages::kTaxPayable));
    }
    report.taxReturn = *figures;
    return report;
}

ReportResult computeConsumptionTaxReport(const LedgerDocument& document,
                                         const ReportRequest& request) {
    return fromComputation(computeConsumptionTax(document, request.period));
}

// The 税区分 lines, then under a heading line of their own the return's lines in the first
// columns.
WindowRows consumptionTaxRows(const ComputedReport& report) {
    const auto& tax = std::get<ConsumptionTaxReport>(report);
    WindowRows shown{{}, {}, {}, tax.periodCaption, {}};
    for (std::size_t column = 0; column < kTaxCodeHeadings.size(); ++column) {
        shown.columns.push_back(
            {kTaxCodeHeadings[column], column == 0 ? CellAlignment::left : CellAlignment::right});
    }
    const ConsumptionTaxTable table = consumptionTaxTable(tax);
    if (table.codeLines.empty()) return shown;  // an emptied window
    for (const auto& line : table.codeLines) {
        shown.rows.emplace_back(line.begin(), line.end());
        shown.emphasised.push_back(false);
    }
    const auto returnRow = [&](auto begin, auto end, bool emphasised) {
        std::vector<std::string> row(begin, end);
        row.resize(shown.columns.size());
        shown.rows.push_back(std::move(row));
        shown.emphasised.push_back(emphasised);
    };
    returnRow(kTaxReturnHeadings.begin(), kTaxReturnHeadings.end(), true);
    for (const auto& line : table.returnLines) {
        returnRow(line.begin(), line.end(), line[0] == std::string(messages::kTaxPayable));
    }
    return shown;
}

// The caption, the 税区分 lines under their heading, an empty line, the return's lines under
// theirs.
void consumptionTaxCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                       std::ostream& out, std::ostream& /*warnings*/) {
    const auto& tax = std::get<ConsumptionTaxReport>(report);
    const ConsumptionTaxTable table = consumptionTaxTable(tax);
    writeCsvRow(out, {tax.periodCaption});
    writeCsvRow(out, std::vector<std::string>(kTaxCodeHeadings.begin(), kTaxCodeHeadings.end()));
    for (const auto& line : table.codeLines) writeCsvRow(out, line);
    out << "\r\n";
    writeCsvRow(out,
                std::vector<std::string>(kTaxReturnHeadings.begin(), kTaxReturnHeadings.end()));
    for (const auto& line : table.returnLines) writeCsvRow(out, line);
}

SheetFill consumptionTaxFill(const ComputedReport& report, const LedgerDocument& document,
                             const std::string& templateDirectory) {
    return consumptionTaxSheetFill(std::get<ConsumptionTaxReport>(report),
                                   document.company.companyName, templateDirectory);
}

}  // namespace

ReportEntry consumptionTaxReport() {
    return {ReportKind::consumptionTax,
            "消費税集計表",
            true,
            kConsumptionTaxTemplate,
            messages::kConsumptionTaxPdfName,
            nullptr,
            nullptr,
            computeConsumptionTaxReport,
            consumptionTaxRows,
            consumptionTaxCsv,
            consumptionTaxFill,
            nullptr};
}

}  // namespace tallyleaf
