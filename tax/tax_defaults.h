// What a ledger's chart says of the consumption tax before anybody set anything: the 税区分 an
// account's name and class suggest to a Japanese bookkeeper, the 簡易課税 事業区分, and whether the
// business is a company.
#pragma once

#include <cstdint>
#include <string_view>

#include "ledger/attributes.h"
#include "ledger/tax_code.h"

namespace tallyleaf {

// By the account's name and its class1: balance-sheet accounts none, revenue taxable sales at
// 10%, expenses taxable purchases at 10%, but for the names the law treats otherwise (利息,
// 保険料, 地代: 非課税; 給与, 租税公課, 減価償却費, 配当: 不課税; ...).
TaxCode defaultTaxCode(std::string_view accountName, std::string_view class1);

// The account's own code when it has one, else its default.
TaxCode effectiveTaxCode(const AccountAttributes& attributes, std::string_view accountName,
                         std::string_view class1);

// The account's 事業区分 (1–6), else the ledger's default, else 第五種 (サービス業等).
inline constexpr std::uint8_t kDefaultBusinessType = 5;
std::uint8_t effectiveBusinessType(const AccountAttributes& attributes,
                                   const TaxSettings& settings);

// Whether a company name names a corporation (株式会社, 合同会社, ㈱, 一般社団法人, ...).
bool namesCorporation(std::string_view companyName);

// soleProprietor or corporation: the ledger's choice, else by the company name.
TaxSettings::Entity effectiveEntity(const TaxSettings& settings, std::string_view companyName);

}  // namespace tallyleaf
