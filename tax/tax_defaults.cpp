#include "tax/tax_defaults.h"

#include <array>
#include <string_view>

#include "accounts/account_classes.h"

namespace tallyleaf {
namespace {

// What the law does with the transaction an account records; the class1 then says whether it is
// a sale or a purchase.
enum class Treatment { taxable, exempt, outOfScope };

struct NameRule {
    std::string_view part;  // found anywhere in the account's name
    Treatment treatment;
};

// The first rule whose part the name holds wins, so a longer name comes before its part (家賃
// before 地代: 地代家賃 is an office's rent, 地代 alone is land). Sources: 消費税法別表第二
// (非課税: 土地の貸付け, 利子, 保険料, 信用保証料), 消費税法第2条第1項第8号 (不課税: no
// consideration for goods or services — wages, taxes, depreciation, gifts, dividends, insurance
// money, subsidies).
constexpr std::array<NameRule, 31> kNameRules{{
    // Pay for work done as an employee or officer is no consideration for a service.
    {"給料", Treatment::outOfScope},
    {"給与", Treatment::outOfScope},
    {"賃金", Treatment::outOfScope},
    {"役員報酬", Treatment::outOfScope},
    {"賞与", Treatment::outOfScope},
    {"退職", Treatment::outOfScope},
    {"法定福利", Treatment::outOfScope},
    {"租税公課", Treatment::outOfScope},
    {"法人税", Treatment::outOfScope},
    {"減価償却", Treatment::outOfScope},
    {"償却費", Treatment::outOfScope},
    {"貸倒", Treatment::outOfScope},
    {"寄付金", Treatment::outOfScope},
    {"寄附金", Treatment::outOfScope},
    {"諸会費", Treatment::outOfScope},
    {"雑損失", Treatment::outOfScope},
    {"配当", Treatment::outOfScope},
    {"保険金", Treatment::outOfScope},
    {"補助金", Treatment::outOfScope},
    {"助成金", Treatment::outOfScope},
    // Rent of buildings is taxable; of land, not.
    {"家賃", Treatment::taxable},
    {"地代", Treatment::exempt},
    {"利息", Treatment::exempt},
    {"利子", Treatment::exempt},
    {"割引料", Treatment::exempt},
    {"手形売却損", Treatment::exempt},
    {"保険料", Treatment::exempt},
    {"保証料", Treatment::exempt},
    // Fees for services are taxable, whatever else their name holds.
    {"手数料", Treatment::taxable},
    {"支払報酬", Treatment::taxable},
    {"雑収入", Treatment::taxable},
}};

Treatment treatmentOf(std::string_view accountName) {
    for (const auto& rule : kNameRules) {
        if (accountName.find(rule.part) != std::string_view::npos) return rule.treatment;
    }
    return Treatment::taxable;
}

// Marks of a corporation in a name: the kinds of company (会社法), every "…法人", and the
// abbreviations printed on invoices, in half-width and full-width brackets and as one character.
constexpr std::array<std::string_view, 26> kCorporationMarks{{
    "会社",   "法人",   "(株)",   "（株）", "㈱",     "(有)",   "（有）", "㈲",       "(同)",
    "（同）", "(資)",   "（資）", "㈾",     "(名)",   "（名）", "㈴",     "(医)",     "（医）",
    "(社)",   "（社）", "㈳",     "(財)",   "（財）", "㈶",     "(特非)", "（特非）",
}};

}  // namespace

TaxCode defaultTaxCode(std::string_view accountName, std::string_view class1) {
    if (!isIncomeStatementClass(class1)) return TaxCode::none;
    const bool revenue = normalSideOf(class1) == NormalSide::credit;
    switch (treatmentOf(accountName)) {
        case Treatment::taxable:
            return revenue ? TaxCode::taxableSales10 : TaxCode::taxablePurchase10;
        case Treatment::exempt:
            return revenue ? TaxCode::exemptSales : TaxCode::exemptPurchase;
        case Treatment::outOfScope:
            return TaxCode::outOfScope;
    }
    return TaxCode::none;
}

TaxCode effectiveTaxCode(const AccountAttributes& attributes, std::string_view accountName,
                         std::string_view class1) {
    if (attributes.taxCode) return *attributes.taxCode;
    return defaultTaxCode(accountName, class1);
}

std::uint8_t effectiveBusinessType(const AccountAttributes& attributes,
                                   const TaxSettings& settings) {
    for (const auto type : {attributes.businessType, settings.defaultBusinessType}) {
        if (type != kNoBusinessType && type <= kLastBusinessType) return type;
    }
    return kDefaultBusinessType;
}

bool namesCorporation(std::string_view companyName) {
    for (const auto mark : kCorporationMarks) {
        if (companyName.find(mark) != std::string_view::npos) return true;
    }
    return false;
}

TaxSettings::Entity effectiveEntity(const TaxSettings& settings, std::string_view companyName) {
    if (settings.entity != TaxSettings::Entity::fromName) return settings.entity;
    return namesCorporation(companyName) ? TaxSettings::Entity::corporation
                                         : TaxSettings::Entity::soleProprietor;
}

}  // namespace tallyleaf
