/*
 * Turns a failure kind and its subject into the one Japanese message the user reads. It also
 * builds SpreadsheetError so that what() keeps the subject together with the office's detail,
 * while notice() holds that message. The notice is built once, in the constructor.
 */
#include "spreadsheet/spreadsheet_error.h"

#include <filesystem>
#include <utility>

namespace tallyleaf {

namespace {

std::string messageFor(SpreadsheetFailure failure, const std::string& subject) {
    switch (failure) {
        case SpreadsheetFailure::noApplication:
            return "表計算ソフト（LibreOffice Calc）を起動できませんでした。"
                   "LibreOffice Calc がインストールされているか確認してください。";
        case SpreadsheetFailure::endedWhileStarting:
            return "表計算ソフト（LibreOffice Calc）が起動の途中で終了したため、"
                   "処理を中止しました。";
        case SpreadsheetFailure::profileFolderUnusable:
            // An empty subject means no place for the profile folder was found at all, so the
            // message points to HOME instead of naming a folder.
            if (subject.empty()) {
                return "表計算ソフトの作業用フォルダを置く場所がありません。"
                       "環境変数 HOME を確認してください。";
            }
            return "表計算ソフトの作業用フォルダ「" + subject +
                   "」を使えません。このユーザーのフォルダで、ほかのユーザーが書き込めないことを"
                   "確認してください。";
        case SpreadsheetFailure::templateMissing: {
            // The path is split so the message names the file and its folder separately; for
            // "/work/plfile.xls" these are plfile.xls and /work.
            std::filesystem::path path(subject);
            return "ひな形ファイル「" + path.filename().string() + "」が作業フォルダ「" +
                   path.parent_path().string() + "」にありません。";
        }
        case SpreadsheetFailure::templateNotWorkbook: {
            std::filesystem::path path(subject);
            return "ひな形ファイル「" + path.filename().string() + "」（作業フォルダ「" +
                   path.parent_path().string() + "」）は Excel形式（.xls）のブックではありません。";
        }
        case SpreadsheetFailure::cannotWrite:
            return "ファイル「" + subject +
                   "」に書き込めませんでした。保存先のフォルダ、書き込みの権限、"
                   "ディスクの空きを確認してください。";
        case SpreadsheetFailure::notResponding:
            return "表計算ソフトが応答しなくなったため、処理を中止しました。";
        case SpreadsheetFailure::unknownPrinter:
            return "プリンタ「" + subject + "」が見つからないため、印刷を中止しました。";
        case SpreadsheetFailure::printFailed:
            return "プリンタ「" + subject + "」への印刷に失敗しました。";
        case SpreadsheetFailure::tooManyRows:
            return "行数が多すぎるため、Excel形式（.xls）のファイルには保存できません。"
                   "1 枚のシートに書ける行は 65,536 行までです（必要な行数: " +
                   subject + "）。";
        case SpreadsheetFailure::accountTooLong:
            return "勘定科目「" + subject +
                   "」の元帳は行数が多すぎるため、Excel形式（.xls）のファイルには保存できません。"
                   "1 枚のシートに書ける行は 65,536 行までです。";
        // operationFailed, and any value outside the enum, leaves the switch and gets the general
        // message, which shows the office's words in brackets.
        case SpreadsheetFailure::operationFailed:
            break;
    }
    return "表計算ソフトでの処理に失敗しました。（" + subject + "）";
}

}  // namespace

Notice noticeFor(SpreadsheetFailure failure, const std::string& subject) {
    return {messageFor(failure, subject), NoticeIcon::error};
}

// what() reads "subject: detail", or only the subject when detail is empty; for example, subject
// "/tmp/a.xls" with detail "denied" gives "/tmp/a.xls: denied". notice_ is declared after
// subject_, so it is built from the member the subject was moved into, not from the moved-from
// parameter.
SpreadsheetError::SpreadsheetError(SpreadsheetFailure failure, std::string subject,
                                   const std::string& detail)
    : std::runtime_error(detail.empty() ? subject : subject + ": " + detail),
      failure_(failure),
      subject_(std::move(subject)),
      notice_(noticeFor(failure_, subject_)) {}

}  // namespace tallyleaf
