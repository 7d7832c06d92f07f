// What the spreadsheet outputs say when a workbook has been saved.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kSpreadsheetSaved = "ファイルの保存に成功しました。";

}  // namespace tallyleaf::messages
