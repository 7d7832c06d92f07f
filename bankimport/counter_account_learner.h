// Proposes a line's counter account from the rows already booked against the statement's
// account, comparing descriptions by their character 2- and 3-grams, never by words.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bankimport/import_settings.h"
#include "bankimport/statement.h"
#include "ledger/ledger_document.h"
#include "ledger/tax_code.h"

namespace tallyleaf::bankimport {

struct LearnedProposal {
    std::string counterAccount;
    std::string party;  // as most rows like it had
    TaxCode taxCode = TaxCode::none;
};

class CounterAccountLearner {
public:
    // Learns from every row with the account on one side (a tax row of a pair left out). Rows
    // whose other side is one of `unlearned` teach nothing: a line left in the suspense account
    // was never decided, and proposing it again would hide that it waits for the user.
    CounterAccountLearner(const LedgerDocument& document, std::string_view account,
                          const std::vector<std::string>& unlearned = {kDefaultSuspenseOut,
                                                                       kDefaultSuspenseIn});
    ~CounterAccountLearner();
    CounterAccountLearner(CounterAccountLearner&&) noexcept;
    CounterAccountLearner& operator=(CounterAccountLearner&&) noexcept;

    // A proposal only when confident; nullopt sends the line to the suspense account.
    std::optional<LearnedProposal> propose(const StatementLine& line) const;

private:
    struct Model;
    std::unique_ptr<Model> model_;
};

}  // namespace tallyleaf::bankimport
