// Builds small ledgers for tests in a few readable lines.
#pragma once

#include <string>

#include "ledger/ledger_document.h"

namespace tallyleaf::testing {

class LedgerBuilder {
public:
    LedgerBuilder& company(std::string name, std::string closingPeriod = "3月期末",
                           std::string fiscalYear = "2004年度");
    LedgerBuilder& account(std::string code, std::string name, std::string class1,
                           std::string openingBalance = "0", std::string class2 = "",
                           std::string class3 = "");
    // Adds a row in journal order; the key is made from the chart as the entry area makes it.
    LedgerBuilder& entry(std::string date, std::string debitAccount, std::string creditAccount,
                         std::string amount, std::string description = "");
    // The same with a 税区分 on the row.
    LedgerBuilder& codedEntry(std::string date, std::string debitAccount, std::string creditAccount,
                              std::string amount, TaxCode code, std::string description = "");

    LedgerDocument build() const { return document_; }

private:
    LedgerDocument document_;
};

// The worked example of the ledger computation: 現金 with an opening balance of 100,000, a sale
// and a purchase in April and a collection from 売掛金 in May 2004.
LedgerDocument workedExampleLedger();

// A sole proprietor's shop in April to June 2025 (the 2割特例 applies) with a row of each kind
// of 税区分 but 課税仕入8%（軽減・経過措置）, the tax office's examples among them (a ¥1,100 sale
// at 10%, a ¥11,000 purchase from an unregistered supplier on 2025-05-01), and a row without one.
LedgerDocument consumptionTaxLedger();

}  // namespace tallyleaf::testing
