/*
 * Builds the two texts the tool prints, the short usage for a usage error and the full help for
 * --help, out of three compile-time pieces. kSynopsis is shared, so both texts always list the
 * same command lines and changing it changes both. Each text is assembled once, on the first call
 * of its function, into a function-local static string, and callers get a reference to that one
 * string. Neither function takes any input, so the texts never vary within a run.
 */
#include "cli/usage_text.h"

#include <string_view>

namespace tallyleaf::cli {
namespace {

// Adjacent literals join into one constant at compile time, so each printed line must end in its
// own \n; breaking a literal across source lines adds none. The options start in a fixed column
// under each command, so an edit that lengthens a command name must move the continuation lines to
// match.
constexpr std::string_view kSynopsis =
    "使い方 / Usage:\n"
    "  tallyleaf-report ledger   FILE ACCOUNT [--all | --range FROM TO | --to-date TO]\n"
    "                            [--carry-forward]\n"
    "                            [(--xls OUT.xls | --pdf OUT.pdf) [--templates DIR]]\n"
    "  tallyleaf-report pl       FILE [--all | --range FROM TO | --to-date TO]\n"
    "                            [(--xls OUT.xls | --pdf OUT.pdf) [--templates DIR]]\n"
    "  tallyleaf-report bs       FILE [--all | --to-date TO]\n"
    "                            [(--xls OUT.xls | --pdf OUT.pdf) [--templates DIR]]\n"
    "  tallyleaf-report balance  FILE ACCOUNT DATE\n"
    "  tallyleaf-report journal  FILE [(--xls OUT.xls | --pdf OUT.pdf) [--templates DIR]]\n"
    "  tallyleaf-report workbook FILE (OUT.xls | OUT.pdf)\n"
    "                            [--all | --range FROM TO | --to-date TO]\n"
    "                            [--carry-forward] [--templates DIR]\n"
    "  tallyleaf-report accounts FILE\n"
    "  tallyleaf-report export-journal FILE\n"
    "  tallyleaf-report --help\n";

// Ends in a blank line, which parts the two-language title from the synopsis that follows it in
// helpText.
constexpr std::string_view kIntroduction =
    "tallyleaf-report — Tallyleaf の帳簿ファイル (.tlyb) から帳票を出力します。\n"
    "tallyleaf-report — prints the reports of a Tallyleaf ledger file (.tlyb).\n"
    "\n";

// The leading \n puts a blank line between the synopsis and the commands. Some Japanese lines are
// split across two literals only to keep the source narrow, for example the ledger line ending in
// 残高。; the output still has them on one line. The 0, 1 and 2 under the exit status are the values
// of kExitSuccess, kExitFailure and kExitUsage in cli/run_report.h, so a change to those constants
// needs this text changed too. The template names and the limits named here are text only; nothing
// in this file reads or enforces them.
constexpr std::string_view kDetails =
    "\n"
    "コマンド / Commands:\n"
    "  ledger    勘定科目 ACCOUNT の総勘定元帳。1 行 6 項目: 日付, 相手科目, 適用, 借方, 貸方, "
    "残高。\n"
    "            The general ledger of ACCOUNT, 6 fields a row: date, counter account,\n"
    "            description, debit, credit, balance.\n"
    "  pl        損益計算書。1 行目は期間の見出し、以降 1 行 4 項目: 項目, 科目, 金額, 合計。\n"
    "            The income statement: the period caption, then 4 fields a row:\n"
    "            heading, account, amount, total.\n"
    "  bs        貸借対照表。1 行目は「…現在」の見出し、以降 1 行 6 項目: 項目, 項目, 項目2, "
    "科目, 金額, 合計。\n"
    "            The balance sheet: the as-of caption, then 6 fields a row:\n"
    "            section, group, subgroup, account, amount, total.\n"
    "  balance   DATE の終わりにおける ACCOUNT の残高 (1 行 1 項目)。\n"
    "            The balance of ACCOUNT at the end of DATE (one row, one field).\n"
    "  journal   仕訳帳の全行。1 行 7 項目: 日付, 借方科目, 借方金額, 貸方科目, 貸方金額, 適用, "
    "並び替えキー。\n"
    "            Every journal row, 7 fields: date, debit account, debit amount,\n"
    "            credit account, credit amount, description, sort key.\n"
    "  workbook  全勘定科目の総勘定元帳を、ひな形 tlybprintfile.xls から Excel 形式で\n"
    "            OUT.xls に保存します。科目ごとに 1 枚のシートを勘定科目の順に作り、シート名は\n"
    "            科目名、先頭の目次シートに各シートへのリンクを置きます。シート名に使えない\n"
    "            文字は全角文字に置き換え、長い名前は 31 文字までに切り、使えない名前や\n"
    "            重複する名前には (2) などの番号を付けます。\n"
    "            Every account's general ledger saved as OUT.xls: one sheet per account in\n"
    "            chart order, named after the account, behind an index sheet with a link to\n"
    "            each. A character a spreadsheet refuses in a sheet name is replaced by its\n"
    "            full-width form, a long name is cut to 31 characters, and a name refused\n"
    "            or already taken gets a numeric suffix such as (2). Made from the\n"
    "            template tlybprintfile.xls.\n"
    "            OUT の名前が .pdf で終わるときは、全科目のシートのページを 1 つの PDF に\n"
    "            保存します (目次シートは入りません)。\n"
    "            When OUT ends in .pdf, the pages of every account's sheet are saved as\n"
    "            one PDF (without the index sheet).\n"
    "  accounts  勘定科目の全件。1 行 6 項目: コード, 勘定科目, 所属1, 所属2, 所属3, 期首残高。\n"
    "            Every account, 6 fields: code, name, class 1, class 2, class 3,\n"
    "            opening balance.\n"
    "  export-journal\n"
    "            hledger と ledger-cli が読めるテキスト形式の仕訳帳を出力します。\n"
    "            科目は 資産:現金 のように分類の下に置き、期首残高は最初の仕訳の日付の\n"
    "            取引「期首残高」になります。金額の単位は JPY、借方が正、貸方が負です。\n"
    "            A plain-text journal that hledger and ledger-cli read. Each account sits\n"
    "            under its class (資産:現金); opening balances form one transaction on the\n"
    "            first journal date. Amounts are in JPY, debits positive, credits negative.\n"
    "\n"
    "期間 / Period (ledger, pl, bs, workbook):\n"
    "  --all               仕訳帳の全期間 (既定)。 The whole journal (the default).\n"
    "  --range FROM TO     FROM から TO まで (ledger と pl のみ)。\n"
    "                      From FROM to TO (ledger and pl only).\n"
    "  --to-date TO        期首から TO まで。 From the start to TO.\n"
    "  --carry-forward     次期繰越の行を加えます (ledger と workbook のみ)。\n"
    "                      Adds the closing lines for the next period (ledger and workbook\n"
    "                      only).\n"
    "  --                  以降はオプションとして読みません。 Ends the options.\n"
    "日付は 2004/04/01、2004/4/1、2004-04-01 の形で書きます。\n"
    "Dates are written 2004/04/01, 2004/4/1 or 2004-04-01.\n"
    "\n"
    "出力 / Output:\n"
    "  標準出力に CSV (RFC 4180、UTF-8、見出し行なし、行末 CRLF)。\n"
    "  CSV on standard output (RFC 4180, UTF-8, no header row, CRLF line ends).\n"
    "  --xls OUT.xls       CSV の代わりに、帳票のひな形に書き込んで Excel 形式 (.xls) で\n"
    "                      OUT.xls に保存します (ledger, pl, bs, journal)。ひな形は\n"
    "                      ledger が tlybprintfile.xls、pl が plfile.xls、bs が bsfile.xls、\n"
    "                      journal が siwake.xls です。\n"
    "                      Instead of CSV, fills the report's template and saves it as\n"
    "                      OUT.xls (ledger, pl, bs, journal). The templates: tlybprintfile.xls\n"
    "                      (ledger), plfile.xls (pl), bsfile.xls (bs), siwake.xls (journal).\n"
    "  --pdf OUT.pdf       CSV の代わりに、--xls と同じひな形に書き込み、印刷するページを\n"
    "                      PDF として OUT.pdf に保存します (ledger, pl, bs, journal)。\n"
    "                      --xls と一緒には指定できません。\n"
    "                      Instead of CSV, fills the same template as --xls and saves the\n"
    "                      pages it prints as OUT.pdf (ledger, pl, bs, journal). Not together\n"
    "                      with --xls.\n"
    "  --templates DIR     ひな形を DIR から読みます (--xls、--pdf と workbook。既定は作業\n"
    "                      フォルダ)。\n"
    "                      Reads the templates from DIR (--xls, --pdf and workbook; the\n"
    "                      working directory by default).\n"
    "  Excel 形式と PDF の保存には LibreOffice Calc を使います。既にある OUT.xls や OUT.pdf\n"
    "  は置き換えます。\n"
    "  Workbooks and PDFs are made with LibreOffice Calc; an existing OUT.xls or OUT.pdf is\n"
    "  replaced.\n"
    "\n"
    "終了コード / Exit status:\n"
    "  0  成功。 Success.\n"
    "  1  帳票を作れません。理由を画面と同じ文言で標準エラーに出力します。\n"
    "     No report: the reason goes to standard error in the words the windows use:\n"
    "     「集計対象がありません。」などの集計の失敗 (a report failure),\n"
    "     「ACCOUNTはリストにありません。」(ledger) /「ACCOUNTは勘定科目のリストにありません。」\n"
    "     (balance) for an account not in the chart,\n"
    "     「正しい日付を入力してください。」for a date argument that is not a date,\n"
    "     the ledger file's own message when FILE cannot be read, and for a workbook\n"
    "     「ひな形ファイル「…」が作業フォルダ「…」にありません。」for a missing template\n"
    "     (and its like for a template that is no .xls workbook), the message of a\n"
    "     spreadsheet that cannot start, save or go on; and the message for standard\n"
    "     output that cannot be written (a full disk).\n"
    "  2  使い方の誤り。使い方を標準エラーに出力します。\n"
    "     A usage error: the usage goes to standard error.\n"
    "  パイプの読み手が読むのをやめたとき (| head) は、何も出力せずに SIGPIPE で終わります。\n"
    "  When the reader of a pipe stops reading (| head), the tool ends by SIGPIPE, silently.\n"
    "  FILE に文字として読めないバイトがあるときは、そのレコードを標準エラーに警告し、帳票は\n"
    "  そのまま出力します (終了コードは変わりません)。\n"
    "  When FILE holds bytes that are no character, a warning naming their records goes to\n"
    "  standard error and the report is printed all the same (the exit status is unchanged).\n";

}  // namespace

// Usage errors get only the synopsis and a line pointing at --help, so standard error stays short
// while still naming every command.
const std::string& usageText() {
    // The language makes this initialization happen once, even when several threads make the first
    // call at the same time; later calls skip the concatenation.
    static const std::string text =
        std::string(kSynopsis) +
        "詳しくは tallyleaf-report --help / See tallyleaf-report --help for details.\n";
    // The reference stays valid for the rest of the program.
    return text;
}

// Full help in reading order: the title, then the synopsis, then the details, with the separating
// blank lines carried by the pieces themselves.
const std::string& helpText() {
    // Built once, like usageText, and never shares storage with it; the synopsis is copied into
    // each.
    static const std::string text =
        std::string(kIntroduction) + std::string(kSynopsis) + std::string(kDetails);
    return text;
}

}  // namespace tallyleaf::cli
