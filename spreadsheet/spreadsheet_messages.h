// What the spreadsheet outputs say when a workbook or a PDF has been saved, and the names the
// PDF's save dialog suggests.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kSpreadsheetSaved = "ファイルの保存に成功しました。";

inline constexpr const char* kJournalPdfName = "仕訳帳.pdf";
inline constexpr const char* kChangeHistoryXlsName = "修正履歴.xls";
inline constexpr const char* kChangeHistoryPdfName = "修正履歴.pdf";
inline constexpr const char* kChangeHistoryCsvName = "修正履歴.csv";
inline constexpr const char* kSearchCsvName = "仕訳検索.csv";
inline constexpr const char* kSearchXlsName = "仕訳検索.xls";
inline constexpr const char* kSearchPdfName = "仕訳検索.pdf";
inline constexpr const char* kIncomeStatementPdfName = "損益計算書.pdf";
inline constexpr const char* kBalanceSheetPdfName = "貸借対照表.pdf";
inline constexpr const char* kTrialBalancePdfName = "合計残高試算表.pdf";
inline constexpr const char* kConsumptionTaxPdfName = "消費税集計表.pdf";
inline constexpr const char* kLedgerWorkbookPdfName = "総勘定元帳.pdf";
// Followed by the account's name and ".pdf".
inline constexpr const char* kLedgerSheetPdfPrefix = "総勘定元帳_";

}  // namespace tallyleaf::messages
