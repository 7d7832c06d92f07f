// Generates a small business's bank and card statements, each line with the counter account a
// bookkeeper would give it: recurring payees whose amounts and digits change month by month,
// customers paying in, and shops seen once that nobody could have learned. The same seed gives
// the same statements.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bankimport/statement.h"
#include "ledger/ledger_document.h"
#include "ledger/tax_code.h"

namespace tallyleaf::testing {

inline constexpr const char* kGeneratedBank = "普通預金";
inline constexpr const char* kGeneratedCard = "未払金";

struct GeneratedLine {
    bankimport::StatementLine line;
    int month = 1;               // the statement's month it falls in, from 1
    std::string counterAccount;  // what a bookkeeper books it against
    std::string party;           // 取引先; empty where the line names none
    TaxCode taxCode = TaxCode::none;
    bool oneOff = false;  // a payee seen this once: nobody could have learned its account
};

struct GeneratedStatement {
    std::string account;  // kGeneratedBank or kGeneratedCard
    bool hasBalance = false;
    std::vector<GeneratedLine> lines;  // in date order

    // The lines of months first to last (inclusive), numbered as their CSV numbers them.
    std::vector<GeneratedLine> months(int first, int last) const;
    bankimport::Statement statement(int firstMonth, int lastMonth) const;
};

struct GeneratedStatements {
    GeneratedStatement bank;
    GeneratedStatement card;
};

struct StatementShape {
    std::uint64_t seed = 1;
    int months = 12;
    int startYear = 2025;  // the first month is January of it
    // Multiplies the customers, employees, suppliers and shopping: 1 is a shop with a few staff;
    // 26 gives the bank some 5,000 lines a year.
    int busyness = 1;
    // A few lines each month twice over, same day, same amount: two ATM withdrawals, two charges.
    bool repeatedLines = false;
};

// The chart of a sole proprietor's shop, every account the generated lines use among them, with
// an opening balance on the bank account that the first 残高 follows. No rows.
LedgerDocument businessChart();

GeneratedStatements generateStatements(const StatementShape& shape);

// 適用 as a person copies the statement's description into it: no more than a row holds.
std::string copiedDescription(std::string_view description);

// Books the lines as a person does by hand: the counter account and the statement's account on
// their sides (money out credits the statement's account), 取引先 and 税区分 set.
void bookByHand(LedgerDocument& document, std::string_view account,
                std::span<const GeneratedLine> lines);

// The lines as the bank's or the card company's CSV file (code page 932, CRLF): the bank's
// 日付,摘要,お支払金額,お預り金額,残高 or the card's 利用日,利用店名（・商品名）,利用金額,支払区分.
std::string statementCsv(const GeneratedStatement& statement, std::span<const GeneratedLine> lines);

}  // namespace tallyleaf::testing
