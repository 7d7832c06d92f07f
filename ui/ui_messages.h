// The texts of the parts that every file dialog shares.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kEnterFileName = "ファイル名を入力してください。";
inline constexpr const char* kDriveUnreadable =
    "エラーが発生しました。デバイスを確認してください。";

// The save dialogs' titles and filters, one pair for each kind of file saved.
inline constexpr const char* kPdfSaveCaption = "PDFで保存";
inline constexpr const char* kPdfFileFilter = "PDF ファイル (*.pdf)";
inline constexpr const char* kCsvSaveCaption = "CSVで保存";
inline constexpr const char* kCsvFileFilter = "CSV ファイル (*.csv)";
inline constexpr const char* kXlsSaveCaption = "Excelで保存";
inline constexpr const char* kXlsFileFilter = "Excel ファイル (*.xls)";

}  // namespace tallyleaf::messages
