// What an import would do, line by line, before anything is booked: whether the books hold the
// line already, the counter account and where it came from, and whether the 残高 runs true. The
// window shows and edits it; the command line prints it; importSteps books it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bankimport/balance_proof.h"
#include "bankimport/import_settings.h"
#include "bankimport/statement.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"
#include "ledger/tax_code.h"
#include "session/ledger_steps.h"

namespace tallyleaf::bankimport {

enum class LineState : std::uint8_t {
    newRow,        // 新規: booked on import
    duplicate,     // 重複: the books hold it (imported before, or the other side of a transfer)
    matchesTyped,  // 手入力と一致?: a row typed by hand looks like it
};

enum class Basis : std::uint8_t {
    rule,       // ルール
    learned,    // 学習
    undecided,  // 未定: sent to the suspense account, for the user to look at (要確認)
    user,       // changed in the preview
};

struct PreviewLine {
    StatementLine line;
    std::string identity;  // kept in the booked row's attributes
    LineState state = LineState::newRow;
    Basis basis = Basis::undecided;
    std::optional<std::size_t> rule;  // which rule decided it
    // Where the row of the books that the line matches stands (duplicate, matchesTyped).
    std::optional<std::size_t> matchedPosition;
    bool transfer = false;  // a duplicate that is the other side of a transfer already booked

    std::string counterAccount;
    std::string party;
    std::string registrationNumber;
    TaxCode taxCode = TaxCode::none;
    std::string description;  // 適用 as booked
    bool included = true;     // booked on 取り込む; duplicates never are

    bool needsReview() const { return state == LineState::newRow && basis == Basis::undecided; }
};

struct ImportPreview {
    std::string account;  // the statement's account in the books
    std::string layoutName;
    bool hasBalance = false;
    std::vector<PreviewLine> lines;
    std::vector<BalanceBreak> breaks;
};

// Reads the lines against the books: identities, what the books hold, rules, then learning.
ImportPreview previewImport(const LedgerDocument& document, std::string_view account,
                            const Statement& statement, const ImportSettings& settings);

// Proposes again for the new lines the user did not change, after the rules changed.
void applyRulesAgain(const LedgerDocument& document, const ImportSettings& settings,
                     ImportPreview& preview);

// The rows of the included new lines, each in its place by date, and for each matched typed
// row left out, that row taking the line's identity; a refusal names the line. One step a row,
// so that the change history tells every row; the window makes them one undo step.
std::variant<std::vector<LedgerStep>, Notice> importSteps(const LedgerDocument& document,
                                                          const ImportPreview& preview);

// The statement's last 残高 beside the books' balance of the account on its last date.
struct BalanceComparison {
    std::string date;
    std::int64_t statement = 0;
    std::int64_t books = 0;
    std::int64_t difference() const { return books - statement; }
};
std::optional<BalanceComparison> compareClosingBalance(const LedgerDocument& document,
                                                       const ImportPreview& preview);

}  // namespace tallyleaf::bankimport
