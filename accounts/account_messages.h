// The texts with which the chart of accounts window and the account change dialog refuse, ask
// and report.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tallyleaf::messages {

inline constexpr const char* kFillEveryAccountInput = "未入力があります。すべて入力してください。";
inline constexpr const char* kCodeAndAmountNotNumeric =
    "コードと金額は半角数字のみを使って入力してください。";
// The change dialog names only the code, though it tests the opening balance too.
inline constexpr const char* kCodeNotNumeric = "コードは半角数字のみを使って入力してください。";
inline constexpr const char* kCodeOrNameTaken = "同じコードならびに勘定科目名は使えません。";
inline constexpr const char* kSelectAccountToChange =
    "リストから変更したいアイテムを選択してください。";
inline constexpr const char* kSelectAccountToDelete =
    "リストから削除したいアイテムを選択してください。";
// Both follow the account name.
inline constexpr const char* kConfirmDeleteAccount = "を削除してもよろしいでしょうか";
inline constexpr const char* kAccountUsedInJournal = "は仕訳で使用されているので削除できません";
inline constexpr const char* kAccountLeftWorkingCopy =
    "この勘定科目は勘定科目の一覧から削除されたか、一覧の画面が閉じられたため、変更できません。";

// 簡易課税's 事業区分 and the trades each covers (消費税法施行令第57条第5項); index 0 is 第一種.
inline constexpr std::array<const char*, 6> kBusinessTypeNames = {"第一種", "第二種", "第三種",
                                                                  "第四種", "第五種", "第六種"};
inline constexpr std::array<const char*, 6> kBusinessTypeTrades = {
    "卸売業", "小売業等", "製造業等", "その他の事業", "サービス業等", "不動産業"};
// "第五種（サービス業等）" for a type from 1 to 6.
inline std::string businessTypeChoice(std::uint8_t type) {
    return std::string(kBusinessTypeNames[type - 1]) + "（" + kBusinessTypeTrades[type - 1] + "）";
}
// The first choice of an account's 税区分 and 事業区分: follow the default; %1 names the default.
inline constexpr const char* kDefaultTaxCodeChoice = "（既定: %1）";
inline constexpr const char* kNoTaxCode = "なし";
inline constexpr const char* kDefaultBusinessTypeChoice = "（既定）";
// The chart list's tip over a figure the user never set.
inline constexpr const char* kDefaultFollowedTip = "既定（勘定科目名・所属と基礎情報から）";

}  // namespace tallyleaf::messages
