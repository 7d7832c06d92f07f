// Each report kind's entry of the catalogue, a file each: how it is computed, what its window
// lists, its CSV and its template fill. The catalogue (report_catalogue.cpp) puts them in a table.
#pragma once

#include "reports/report_catalogue.h"

namespace tallyleaf {

ReportEntry generalLedgerReport();
ReportEntry incomeStatementReport();
ReportEntry balanceSheetReport();
ReportEntry trialBalanceReport();
ReportEntry journalReport();
ReportEntry searchResultReport();
ReportEntry changeHistoryReport();
ReportEntry ledgerWorkbookReport();
ReportEntry consumptionTaxReport();

}  // namespace tallyleaf
