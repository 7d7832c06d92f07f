// The 消費税集計表 of a period: one line per 税区分 and the sums the return is worked out from,
// in one pass over the journal.
#pragma once

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "ledger/currency_value.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"
#include "ledger/tax_code.h"
#include "tax/consumption_tax_return.h"

namespace tallyleaf {

struct TaxCodeLine {
    TaxCode code = TaxCode::none;
    std::size_t rows = 0;  // 件数
    CurrencyValue gross;   // 税込金額
    CurrencyValue net;     // 税抜金額
    CurrencyValue tax;     // 消費税額
};

struct TaxSummary {
    std::vector<TaxCodeLine> lines;  // every code but none, in the choosers' order
    TaxReturnInput returnInput;
};

// The rows dated from firstDay to lastDay (yyyymmdd, both included; nullopt: no bound). A row
// whose tax row is in the journal (税抜経理) counts its net and that row's amount as tax; any
// other row's amount is gross and its tax is worked out by the ledger's rounding. A date or an
// amount that does not convert, or a sum beyond range, gives the Notice that names it.
std::variant<TaxSummary, Notice> summarizeTax(const LedgerDocument& document,
                                              std::optional<int> firstDay,
                                              std::optional<int> lastDay);

}  // namespace tallyleaf
