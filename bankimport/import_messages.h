// What an import says: its refusals, states and the proof of its 残高.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ledger/ledger_messages.h"

namespace tallyleaf::bankimport::messages {

// A refusal about one line of the statement file starts so, as the journal CSV's do.
inline std::string linePrefix(std::size_t line) { return tallyleaf::messages::csvLinePrefix(line); }

inline constexpr const char* kStepImport = "明細の取り込み";

inline constexpr const char* kStateNew = "新規";
inline constexpr const char* kStateDuplicate = "重複";
inline constexpr const char* kStateMatchesTyped = "手入力と一致";
inline constexpr const char* kStateExcluded = "除外";
inline constexpr const char* kStateNeedsReview = "要確認";

inline constexpr const char* kBasisRule = "ルール";
inline constexpr const char* kBasisLearned = "学習";
inline constexpr const char* kBasisUndecided = "未定";

inline constexpr const char* kBooksChangedSincePreview =
    "帳簿が取り込みの確認の後に変わりました。もう一度読み込んでください。";
inline constexpr const char* kAmountTooLarge = "金額が大きすぎます。";

// A refusal of the statement file's reader, named by the file.
inline std::string inStatementFile(const std::string& path, const std::string& refusal) {
    return "明細ファイル「" + path + "」の" + refusal;
}
inline std::string unknownLayoutText(const std::string& path) {
    return "明細ファイル「" + path +
           "」の見出し行が、知っている形式のどれとも合いません。取り込みの画面で列を対応づけるか、"
           "ルールファイルに形式を書いて --layout で指定してください。";
}
inline std::string accountNotInChart(const std::string& account) {
    return "勘定科目「" + account + "」が勘定科目表にありません。";
}
// After an import: the statement's last 残高 beside the books' balance on its date.
inline std::string closingBalanceText(const std::string& date, const std::string& statement,
                                      const std::string& books) {
    return date + " の残高: 明細 " + statement + " 円、帳簿 " + books + " 円";
}
inline std::string closingDifferenceText(const std::string& difference) {
    return "（差額 " + difference + " 円）";
}
// Reading a statement file. The built-in layouts' names (the command line's --layout takes them).
inline constexpr const char* kLayoutBank = "銀行明細";
inline constexpr const char* kLayoutBankSigned = "銀行明細（入出金額）";
inline constexpr const char* kLayoutCard = "カード明細";

inline constexpr const char* kStatementUtf16 =
    "UTF-16 で保存された明細は読み込めません。UTF-8 か Shift_JIS (CP932) の CSV として保存し直して"
    "ください。";
inline constexpr const char* kStatementNotText =
    "明細のファイルではありません。銀行やカード会社の CSV ファイルを選んでください。";
inline constexpr const char* kStatementEmpty = "明細のファイルが空です。";

inline std::string unclosedQuote(std::size_t line) {
    return linePrefix(line) + "引用符 (\") が閉じていません。";
}
inline std::string unknownLayoutName(std::string_view name) {
    return "取り込みの形式「" + std::string(name) + "」はありません。";
}
inline std::string namedLayoutHeaderMissing(std::string_view name, std::size_t recordsSearched) {
    return "ファイルの最初の " + std::to_string(recordsSearched) + " 行に、取り込みの形式「" +
           std::string(name) + "」の見出しの行がありません。";
}
// The column is named by its header cell: 「12行目: 日付「2025/13/01」が読めません。」
inline std::string cellUnreadable(std::size_t line, std::string_view column,
                                  std::string_view cell) {
    return linePrefix(line) + std::string(column) + "「" + std::string(cell) +
           "」が読めません。";
}
inline std::string cellMissing(std::size_t line, std::string_view column) {
    return linePrefix(line) + std::string(column) + "がありません。";
}
inline std::string bothDirections(std::size_t line) {
    return linePrefix(line) + "出金と入金の両方に金額があります。";
}
inline std::string noMoney(std::size_t line) {
    return linePrefix(line) + "金額がありません。";
}
inline std::string tooFewCells(std::size_t line, std::size_t needed, std::size_t found) {
    return linePrefix(line) + "項目が足りません (見出しの " + std::to_string(needed) +
           " 項目目まで読むところ、この行は " + std::to_string(found) + " 項目です)。";
}
// A column whose header cell is blank is named by what it holds.
inline constexpr const char* kColumnDate = "日付";
inline constexpr const char* kColumnAmount = "金額";
inline constexpr const char* kColumnBalance = "残高";
// The proof of the 残高: where two lines' 残高 disagree, and by how much ("3,300").
inline std::string balanceBreak(std::size_t lineBefore, std::size_t lineAfter,
                                std::string_view amount) {
    return "行 " + std::to_string(lineBefore) + " と 行 " + std::to_string(lineAfter) +
           " の間で残高が " + std::string(amount) + " 円合いません";
}

// The rules file's words (NAME.tlyb.rules): its heading, sections, keys and values.
inline constexpr const char* kRulesHeading =
    "# Tallyleaf 明細取り込みのルール。上から順に見て、最初に当てはまったルールが使われます。";
inline constexpr const char* kRulesSectionRule = "ルール";
inline constexpr const char* kRulesSectionLayout = "形式";
inline constexpr const char* kRulesSectionSettings = "設定";
inline constexpr const char* kRulesContains = "含む";
inline constexpr const char* kRulesBeginsWith = "始まる";
inline constexpr const char* kRulesEquals = "一致";
inline constexpr const char* kRulesRegex = "正規表現";
inline constexpr const char* kRulesAmount = "金額";
inline constexpr const char* kRulesDirection = "向き";
inline constexpr const char* kRulesAccount = "口座";
inline constexpr const char* kRulesCounterAccount = "相手科目";
inline constexpr const char* kRulesParty = "取引先";
inline constexpr const char* kRulesTaxCode = "税区分";
inline constexpr const char* kRulesDescription = "適用";
inline constexpr const char* kRulesOut = "出金";  // a direction, and a layout's column
inline constexpr const char* kRulesIn = "入金";
inline constexpr const char* kRulesNoTaxCode = "なし";
inline constexpr const char* kRulesHeader = "見出し";
inline constexpr const char* kRulesDate = "日付";
inline constexpr const char* kRulesStatementDescription = "摘要";
inline constexpr const char* kRulesMemo = "メモ";
inline constexpr const char* kRulesSignedAmount = "入出金";
inline constexpr const char* kRulesBalance = "残高";
inline constexpr const char* kRulesRowId = "番号";
inline constexpr const char* kRulesSuspenseOut = "出金の仮勘定";
inline constexpr const char* kRulesSuspenseIn = "入金の仮勘定";

// What reading the rules file refuses, each said of one line ("12行目: ...").
inline std::string rulesLineProblem(std::size_t line, std::string_view reason) {
    return linePrefix(line) + std::string(reason);
}
inline std::string rulesFileProblem(std::string_view fileName, std::string_view lineProblem) {
    return "ルールファイル「" + std::string(fileName) + "」の" + std::string(lineProblem);
}
inline std::string rulesLineNotUnderstood(std::string_view text) {
    return "「" + std::string(text) +
           "」が分かりません。「項目 = 値」か「[ルール]」のような見出しで書きます";
}
inline std::string rulesUnknownSection(std::string_view text) {
    return "見出し「" + std::string(text) +
           "」が分かりません。[ルール]、[形式 名前]、[設定] のどれかです";
}
inline std::string rulesUnknownKey(std::string_view key, std::string_view section) {
    return "「" + std::string(key) + "」は [" + std::string(section) + "] の項目ではありません";
}
inline constexpr const char* kRulesKeyOutsideSection =
    "項目の前に [ルール] などの見出しがありません";
inline std::string rulesKeyTwice(std::string_view key) {
    return "「" + std::string(key) + "」が二度書かれています";
}
inline std::string rulesEmptyValue(std::string_view key) {
    return "「" + std::string(key) + "」の値がありません";
}
inline constexpr const char* kRulesNoCondition =
    "ルールに条件（含む、始まる、一致、正規表現のどれか）がありません";
inline constexpr const char* kRulesTwoConditions = "ルールの条件は一つだけにしてください";
inline constexpr const char* kRulesNoCounterAccount = "ルールに相手科目がありません";
inline std::string rulesBadAmount(std::string_view value) {
    return "金額「" + std::string(value) +
           "」が読めません。「1,000〜20,000」のように 下限〜上限 で書きます（片方は省けます）";
}
inline std::string rulesBadDirection(std::string_view value) {
    return "向き「" + std::string(value) + "」は「出金」か「入金」で書きます";
}
inline std::string rulesBadTaxCode(std::string_view value) {
    return "税区分「" + std::string(value) + "」が分かりません";
}
inline std::string rulesBadRegex(std::string_view value) {
    return "正規表現「" + std::string(value) + "」が正しくありません";
}
inline constexpr const char* kRulesLayoutWithoutName =
    "形式に名前がありません。[形式 ○○銀行] のように書きます";
inline std::string rulesLayoutTwice(std::string_view name) {
    return "形式「" + std::string(name) + "」が二度あります";
}
inline constexpr const char* kRulesLayoutWithoutHeader = "形式に見出しがありません";
inline std::string rulesColumnNotInHeader(std::string_view field) {
    return "「" + std::string(field) + "」は見出しにありません";
}
inline std::string rulesColumnTwiceInHeader(std::string_view field) {
    return "「" + std::string(field) + "」は見出しに二つあるため、どちらか決められません";
}
inline std::string rulesColumnTaken(std::string_view field) {
    return "「" + std::string(field) + "」はほかの項目にも使われています";
}
inline constexpr const char* kRulesSettingsTwice = "[設定] が二度あります";
inline std::string rulesFileUnreadable(std::string_view fileName) {
    return "ルールファイル「" + std::string(fileName) + "」を読めませんでした。";
}
inline std::string rulesFileNotSaved(std::string_view fileName) {
    return "ルールファイル「" + std::string(fileName) + "」を保存できませんでした。";
}

// The 取り込み window and its layout mapping dialog.
inline constexpr const char* kBasisUser = "手動";
// The undo step of an import, kStepImport, the account and the count:
// "明細の取り込み 普通預金 123件".
inline constexpr const char* kStepImportCount = "件";

inline constexpr const char* kStatementFileCaption = "明細ファイルを開く";
inline constexpr const char* kStatementFileFilter =
    "明細ファイル (*.csv *.CSV *.txt *.TXT);;すべてのファイル (*)";
// Followed by the path.
inline constexpr const char* kStatementUnreadable = "明細ファイルを読めませんでした: ";
inline constexpr const char* kChooseStatementFile = "明細ファイルを選んでください。";
inline constexpr const char* kNothingToImport = "取り込む行がありません。";
inline constexpr const char* kImportIntoReadOnly =
    "このファイルは別のプログラムで開かれているため、読み取り専用です。明細は取り込めません。";
inline constexpr const char* kImportDespiteBreaks =
    "明細の残高が合わない箇所があります。行が抜けているか重複しているおそれがあります。"
    "このまま取り込みますか？";
inline constexpr const char* kChooseLineForRule = "ルールにする行を選んでください。";
// A rules file that did not read is left as it is; followed by its path.
inline constexpr const char* kRulesNotWritten =
    "ルールファイルを読めなかったため、設定の変更はファイルに保存しません。\n";
// Above the preview: the lines to be booked, and how many of them to look at.
inline constexpr const char* kPreviewCounts = "取り込む行 %1 件　要確認 %2 件　重複 %3 件";
// After an import in the window: the statement's last 残高 beside the books' on its last date,
// their difference as closingDifferenceText says it.
inline constexpr const char* kClosingBalanceDate = "%1 の残高";
inline constexpr const char* kStatementBalance = "明細の残高";
inline constexpr const char* kBooksBalance = "帳簿の残高";
inline constexpr const char* kBalancesAgree = "一致しています";

// The layout mapping dialog: what a layout needs, and the role of each column.
inline constexpr const char* kMappingNeedsName = "形式名を入力してください。";
inline constexpr const char* kMappingNameTaken = "この形式名はすでに使われています。";
inline constexpr const char* kMappingNeedsDate = "日付の列を選んでください。";
inline constexpr const char* kMappingNeedsDescription = "摘要の列を選んでください。";
inline constexpr const char* kMappingNeedsMoney =
    "出金と入金の列、または入出金の列を選んでください。";
inline constexpr const char* kMappingMoneyTwice =
    "入出金の列を選んだときは、出金と入金の列は選べません。";
inline constexpr const char* kMappingColumnTwice = "同じ列を二つの項目に選ぶことはできません。";
inline constexpr const char* kMappingNoColumn = "なし";

}  // namespace tallyleaf::bankimport::messages
