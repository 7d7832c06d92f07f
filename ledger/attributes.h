// What a row, an account and the ledger carry beyond the base file format: the counterparty and
// the consumption-tax treatment. They live in fields the base format leaves unused (see
// attribute_coding.h), so a reader of that format still reads the same accounts, rows and figures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/tax_code.h"

namespace tallyleaf {

// The longest 取引先 in code page 932 bytes: as long as a row's 摘要.
inline constexpr std::size_t kPartyWidth = 30;
// The longest import identity in bytes.
inline constexpr std::size_t kImportIdWidth = 16;

struct RowAttributes {
    std::string party;               // 取引先
    std::string registrationNumber;  // 登録番号: "T" and 13 digits, or empty
    TaxCode taxCode = TaxCode::none;
    std::string importId;  // which line of a bank file the row came from; empty when typed
    // Pairs a row booked in 税抜経理 with its tax row (both carry the same number); 0 for none.
    std::uint32_t taxLink = 0;
    bool isTaxRow = false;  // the 仮払消費税 / 仮受消費税 row of the row with the same link
    // A transfer between two accounts whose statements are imported is booked once: the row
    // also stands for this line of the other account's statement.
    std::string counterImportId;

    bool empty() const;
    friend bool operator==(const RowAttributes&, const RowAttributes&) = default;
};

// The same read in place from the journal that holds it.
struct RowAttributesView {
    std::string_view party;
    std::string_view registrationNumber;
    TaxCode taxCode = TaxCode::none;
    std::string_view importId;
    std::uint32_t taxLink = 0;
    bool isTaxRow = false;
    std::string_view counterImportId;

    RowAttributesView() = default;
    RowAttributesView(const RowAttributes& a)  // NOLINT(google-explicit-constructor): reads alike
        : party(a.party),
          registrationNumber(a.registrationNumber),
          taxCode(a.taxCode),
          importId(a.importId),
          taxLink(a.taxLink),
          isTaxRow(a.isTaxRow),
          counterImportId(a.counterImportId) {}

    RowAttributes toAttributes() const {
        return {std::string(party),
                std::string(registrationNumber),
                taxCode,
                std::string(importId),
                taxLink,
                isTaxRow,
                std::string(counterImportId)};
    }
    bool empty() const {
        return party.empty() && registrationNumber.empty() && taxCode == TaxCode::none &&
               importId.empty() && counterImportId.empty() && taxLink == 0 && !isTaxRow;
    }
    friend bool operator==(const RowAttributesView&, const RowAttributesView&) = default;
};

inline bool RowAttributes::empty() const { return RowAttributesView(*this).empty(); }

// 簡易課税の事業区分: 第一種 to 第六種; 0 where none was chosen.
inline constexpr std::uint8_t kNoBusinessType = 0;
inline constexpr std::uint8_t kLastBusinessType = 6;

struct AccountAttributes {
    // The 税区分 proposed when the account is chosen; nullopt leaves it to the account's name and
    // class, so that a chart nobody set keeps following the defaults.
    std::optional<TaxCode> taxCode;
    std::uint8_t businessType = kNoBusinessType;  // nothing chosen: the ledger's default

    bool empty() const { return !taxCode && businessType == kNoBusinessType; }
    friend bool operator==(const AccountAttributes&, const AccountAttributes&) = default;
};

// The ledger's consumption-tax settings. Each first value is the one a ledger has that never set
// it, and a ledger whose settings are all first values stores nothing.
struct TaxSettings {
    enum class Bookkeeping : std::uint8_t { taxIncluded = 0, taxExcluded = 1 };  // 経理方式
    enum class Rounding : std::uint8_t { down = 0, halfUp = 1, up = 2 };         // 端数処理
    enum class PurchaseTax : std::uint8_t { perRow = 0, fromTotals = 1 };  // 積上げ, 割戻し
    enum class Entity : std::uint8_t { fromName = 0, soleProprietor = 1, corporation = 2 };

    Bookkeeping bookkeeping = Bookkeeping::taxIncluded;
    Rounding rounding = Rounding::down;
    PurchaseTax purchaseTax = PurchaseTax::perRow;
    std::uint8_t defaultBusinessType = kNoBusinessType;  // nothing chosen: 第五種
    Entity entity = Entity::fromName;  // 個人事業者 or 法人; by the company name unless chosen

    bool empty() const { return *this == TaxSettings{}; }
    friend bool operator==(const TaxSettings&, const TaxSettings&) = default;
};

}  // namespace tallyleaf
