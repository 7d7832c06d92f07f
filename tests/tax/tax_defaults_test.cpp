/*
 * Checks how accounts get their tax defaults. defaultTaxCode maps an account's name and first
 * class to a tax code. The effective… functions let a choice made on the account, then on the
 * ledger, come before the default, and fall back in turn when none is made. namesCorporation reads
 * a company name for a corporate form, and effectiveEntity uses it only when the ledger has chosen
 * no entity.
 */
#include "tax/tax_defaults.h"

#include <gtest/gtest.h>

namespace tallyleaf {
namespace {

struct DefaultCodeCase {
    const char* name;
    const char* class1;
    TaxCode code;
};

// The class matters as well as the name. 支払利息 is an exempt purchase under 費用 but gets no code
// under 負債, and 売上高 with an empty class gets none.
TEST(TaxDefaultsTest, AccountsGetTheCodeABookkeeperExpects) {
    const DefaultCodeCase cases[] = {
        {"売上高", "収益", TaxCode::taxableSales10},
        {"売上", "収益", TaxCode::taxableSales10},
        {"雑収入", "収益", TaxCode::taxableSales10},
        {"受取家賃", "収益", TaxCode::taxableSales10},
        {"受取利息", "収益", TaxCode::exemptSales},
        {"受取地代", "収益", TaxCode::exemptSales},
        {"受取配当金", "収益", TaxCode::outOfScope},
        {"受取保険金", "収益", TaxCode::outOfScope},
        {"補助金収入", "収益", TaxCode::outOfScope},
        {"仕入高", "費用", TaxCode::taxablePurchase10},
        {"消耗品費", "費用", TaxCode::taxablePurchase10},
        {"旅費交通費", "費用", TaxCode::taxablePurchase10},
        {"福利厚生費", "費用", TaxCode::taxablePurchase10},
        {"支払手数料", "費用", TaxCode::taxablePurchase10},
        {"支払報酬料", "費用", TaxCode::taxablePurchase10},
        {"地代家賃", "費用", TaxCode::taxablePurchase10},
        {"支払家賃", "費用", TaxCode::taxablePurchase10},
        {"地代", "費用", TaxCode::exemptPurchase},
        {"支払地代", "費用", TaxCode::exemptPurchase},
        {"支払利息", "費用", TaxCode::exemptPurchase},
        {"利子割引料", "費用", TaxCode::exemptPurchase},
        {"保険料", "費用", TaxCode::exemptPurchase},
        {"損害保険料", "費用", TaxCode::exemptPurchase},
        {"信用保証料", "費用", TaxCode::exemptPurchase},
        {"給料手当", "費用", TaxCode::outOfScope},
        {"給与", "費用", TaxCode::outOfScope},
        {"専従者給与", "費用", TaxCode::outOfScope},
        {"賃金", "費用", TaxCode::outOfScope},
        {"役員報酬", "費用", TaxCode::outOfScope},
        {"法定福利費", "費用", TaxCode::outOfScope},
        {"租税公課", "費用", TaxCode::outOfScope},
        {"減価償却費", "費用", TaxCode::outOfScope},
        {"貸倒損失", "費用", TaxCode::outOfScope},
        {"寄付金", "費用", TaxCode::outOfScope},
        {"諸会費", "費用", TaxCode::outOfScope},
        {"法人税、住民税及び事業税", "費用", TaxCode::outOfScope},
        // Balance-sheet accounts, and a class no list has, get no code.
        {"普通預金", "資産", TaxCode::none},
        {"売掛金", "資産", TaxCode::none},
        {"仮払消費税", "資産", TaxCode::none},
        {"支払利息", "負債", TaxCode::none},
        {"元入金", "資本", TaxCode::none},
        {"売上高", "", TaxCode::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.class1);
        EXPECT_EQ(defaultTaxCode(c.name, c.class1), c.code);
    }
}

TEST(TaxDefaultsTest, AnAccountsOwnChoiceComesBeforeTheDefaults) {
    // Empty attributes mean the account has chosen nothing, so the default for its name and class
    // applies.
    EXPECT_EQ(effectiveTaxCode({}, "地代家賃", "費用"), TaxCode::taxablePurchase10);
    // A flat let as a home: 非課税, though the name says rent.
    EXPECT_EQ(effectiveTaxCode({TaxCode::exemptPurchase, kNoBusinessType}, "地代家賃", "費用"),
              TaxCode::exemptPurchase);
    // Chosen blank stays blank.
    EXPECT_EQ(effectiveTaxCode({TaxCode::none, kNoBusinessType}, "売上高", "収益"), TaxCode::none);
}

TEST(TaxDefaultsTest, BusinessTypeIsTheAccountsElseTheLedgersElseTheFifth) {
    TaxSettings settings;
    // With neither the account nor the ledger setting a type, the result is 5.
    EXPECT_EQ(effectiveBusinessType({}, settings), 5);
    settings.defaultBusinessType = 3;
    EXPECT_EQ(effectiveBusinessType({}, settings), 3);
    EXPECT_EQ(effectiveBusinessType({std::nullopt, 1}, settings), 1);
    // A byte no type has is read as none.
    EXPECT_EQ(effectiveBusinessType({std::nullopt, 7}, settings), 3);
    settings.defaultBusinessType = 9;
    // An out-of-range ledger default is passed over in the same way, leaving 5.
    EXPECT_EQ(effectiveBusinessType({}, settings), 5);
}

struct CompanyNameCase {
    const char* name;
    bool corporation;
};

TEST(TaxDefaultsTest, TheCompanyNameTellsACorporation) {
    const CompanyNameCase cases[] = {
        {"株式会社山田商店", true},
        {"山田商店株式会社", true},
        {"有限会社鈴木工務店", true},
        {"合同会社ABC", true},
        {"合名会社田中", true},
        {"合資会社佐藤", true},
        {"一般社団法人日本協会", true},
        {"医療法人社団健康会", true},
        {"社会福祉法人みどり", true},
        {"NPO法人こども", true},
        {"特定非営利活動法人まち", true},
        {"学校法人桜", true},
        {"宗教法人光寺", true},
        {"(株)山田", true},
        {"（株）山田", true},
        {"㈱山田", true},
        {"(有)鈴木", true},
        {"㈲鈴木", true},
        {"山田商店", false},
        {"鈴木太郎", false},
        {"やまだ株の相談所", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A corporate mark counts at the start or the end, in half-width or full-width brackets or
        // as a single character. 株 inside a word, as in やまだ株の相談所, does not count.
        EXPECT_EQ(namesCorporation(c.name), c.corporation);
        EXPECT_EQ(effectiveEntity({}, c.name), c.corporation ? TaxSettings::Entity::corporation
                                                             : TaxSettings::Entity::soleProprietor);
    }
    // A chosen entity comes before the name in both directions.
    TaxSettings chosen;
    chosen.entity = TaxSettings::Entity::soleProprietor;
    EXPECT_EQ(effectiveEntity(chosen, "株式会社山田商店"), TaxSettings::Entity::soleProprietor);
    chosen.entity = TaxSettings::Entity::corporation;
    EXPECT_EQ(effectiveEntity(chosen, "山田商店"), TaxSettings::Entity::corporation);
}

}  // namespace
}  // namespace tallyleaf
