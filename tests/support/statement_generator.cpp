/*
 * Builds a year or more of synthetic bank and card statement lines from one seeded random source,
 * then turns them into statements, hand-booked journal rows or code page 932 CSV text.
 * StatementMaker draws everything from a single Dice, so each month's card lines are drawn before
 * its bank lines, and every draw shifts all later ones; adding, removing or reordering a draw
 * changes every statement a given seed produces. The card total of one month is paid from the bank
 * on the 10th of the next, and the bank's running balance starts at kOpeningBalance, which
 * businessChart also uses, so the first 残高 follows the chart.
 */
#include "tests/support/statement_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "ledger/attributes.h"
#include "ledger/conversions.h"
#include "ledger/cp932_codec.h"
#include "ledger/csv_writer.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf::testing {
namespace {

// The standard library's distributions differ between its versions; these do not.
class Dice {
public:
    // The engine's sequence is fixed by the standard for a given seed, which is what makes a seed
    // reproducible here.
    explicit Dice(std::uint64_t seed) : engine_(seed) {}

    std::int64_t between(std::int64_t low, std::int64_t high) {
        // Inclusive range: between(2, 5) gives span 4, the remainder 0..3, and so 2..5. low must
        // not exceed high.
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<std::int64_t>(engine_() % span);
    }
    // The top 53 bits scaled by 2^-53, giving a double in [0, 1) that never reaches 1.
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    bool chance(double probability) { return unit() < probability; }
    // How many of `tries` chances come up.
    int count(int tries, double probability) {
        int hits = 0;
        for (int i = 0; i < tries; ++i) hits += chance(probability) ? 1 : 0;
        return hits;
    }
    // An index drawn with the weights given.
    std::size_t weighted(std::span<const double> weights) {
        double total = 0;
        for (double w : weights) total += w;
        double at = unit() * total;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (at < weights[i]) return i;
            at -= weights[i];
        }
        // Reached only when rounding leaves the draw at or past the total; the last index takes
        // it.
        return weights.size() - 1;
    }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(
            between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }
    // Around the base by up to `spread` either way, to 10 yen.
    std::int64_t around(std::int64_t base, double spread) {
        const double factor = 1.0 + spread * (2.0 * unit() - 1.0);
        return std::max<std::int64_t>(10,
                                      std::llround(static_cast<double>(base) * factor / 10.0) * 10);
    }

private:
    std::mt19937_64 engine_;
};

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February takes 29 days in leap years; month is expected in 1..12 since it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// 0 for Sunday.
int weekday(int year, int month, int day) {
    static constexpr std::array<int, 12> kOffsets{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year, so a leap day is added only after
    // it has passed.
    if (month < 3) year -= 1;
    // Gives 0 for Sunday through 6 for Saturday, so weekday % 6 == 0 holds exactly for weekends.
    return (year + year / 4 - year / 100 + year / 400 +
            kOffsets[static_cast<std::size_t>(month - 1)] + day) %
           7;
}

// Banks move a weekend's debit to the next weekday, or to the one before at the month's end.
int businessDay(int year, int month, int day) {
    // A day past the month's end, such as the 31 used for end-of-month payees, is clamped first:
    // 31 in a 30-day month becomes 30.
    day = std::min(day, daysIn(year, month));
    int next = day;
    while (next <= daysIn(year, month) && (weekday(year, month, next) % 6) == 0) ++next;
    // If walking forward stays inside the month, that weekday is used; otherwise the walk went
    // past the last day, and the search goes back from the clamped day instead. When the 31st is a
    // Saturday, 32 is out of range, so the result is Friday the 30th.
    if (next <= daysIn(year, month)) return next;
    while (weekday(year, month, day) % 6 == 0) --day;
    return day;
}

struct Payee {
    std::string description;
    std::string counter;
    std::string party;
    TaxCode tax = TaxCode::none;
};

// One statement line before dating and numbering: out and in are whole yen, only one of them
// non-zero for each line made here.
struct Event {
    int day = 1;
    std::int64_t out = 0;
    std::int64_t in = 0;
    Payee payee;
    bool oneOff = false;
};

// A recurring payee: each month it appears with probability chance, for an amount drawn by
// around(base, spread), on day (moved off weekends for bank lines).
struct Regular {
    Payee payee;
    std::int64_t base = 0;
    double spread = 0;
    double chance = 1;  // of a payment in a month
    int day = 25;
};

const std::vector<std::string> kSyllables{
    "ｱ",  "ｲ",  "ｳ",  "ｴ",  "ｵ",  "ｶ",  "ｷ",  "ｸ",  "ｹ",  "ｺ",  "ｻ",  "ｼ",  "ｽ",  "ｾ",  "ｿ",  "ﾀ",
    "ﾁ",  "ﾂ",  "ﾃ",  "ﾄ",  "ﾅ",  "ﾆ",  "ﾇ",  "ﾈ",  "ﾉ",  "ﾊ",  "ﾋ",  "ﾌ",  "ﾍ",  "ﾎ",  "ﾏ",  "ﾐ",
    "ﾑ",  "ﾒ",  "ﾓ",  "ﾔ",  "ﾕ",  "ﾖ",  "ﾗ",  "ﾘ",  "ﾙ",  "ﾚ",  "ﾛ",  "ﾜ",  "ｶﾞ", "ｷﾞ", "ｸﾞ", "ｺﾞ",
    "ｻﾞ", "ｼﾞ", "ｽﾞ", "ﾀﾞ", "ﾃﾞ", "ﾄﾞ", "ﾊﾞ", "ﾋﾞ", "ﾌﾞ", "ﾎﾞ", "ﾊﾟ", "ﾋﾟ", "ﾌﾟ", "ﾎﾟ"};

// A name nobody has heard of: two to five syllables, sometimes with ﾝ or a long vowel inside.
std::string kanaName(Dice& dice) {
    std::string name;
    const auto syllables = dice.between(2, 5);
    for (std::int64_t i = 0; i < syllables; ++i) {
        name += dice.pick(kSyllables);
        if (i + 1 < syllables && dice.chance(0.15)) name += dice.chance(0.5) ? "ﾝ" : "ｰ";
    }
    return name;
}

const char* const kBankFee = "ﾌﾘｺﾐﾃｽｳﾘﾖｳ";

class StatementMaker {
public:
    // The regular payees are drawn in the constructor, before any month, so they take the first
    // draws of the seed.
    explicit StatementMaker(const StatementShape& shape) : shape_(shape), dice_(shape.seed) {
        makeRegulars();
    }

    GeneratedStatements make() {
        GeneratedStatements made;
        made.card.account = kGeneratedCard;
        made.bank.account = kGeneratedBank;
        made.bank.hasBalance = true;
        std::int64_t cardTotalBefore = 0;
        std::int64_t balance = kOpeningBalance;
        // month counts from 1 across years: month 13 is January of startYear + 1.
        for (int month = 1; month <= shape_.months; ++month) {
            auto cardEvents = cardMonth(month);
            std::int64_t cardTotal = 0;
            for (const auto& e : cardEvents) cardTotal += e.out - e.in;
            // The bank month receives the previous month's card total, so month 1 has no card
            // payment and the last month's card spending is never paid.
            auto bankEvents = bankMonth(month, cardTotalBefore);
            cardTotalBefore = cardTotal;
            append(made.card, month, std::move(cardEvents), nullptr);
            // The card statement gets no balance pointer, so its lines carry no 残高; the bank's
            // balance carries over from month to month.
            append(made.bank, month, std::move(bankEvents), &balance);
        }
        return made;
    }

    static constexpr std::int64_t kOpeningBalance = 3000000;

private:
    int yearOf(int month) const { return shape_.startYear + (month - 1) / 12; }
    int calendarMonthOf(int month) const { return (month - 1) % 12 + 1; }
    int payday(int month, int day) const {
        return businessDay(yearOf(month), calendarMonthOf(month), day);
    }
    int anyDay(int month) {
        return static_cast<int>(dice_.between(1, daysIn(yearOf(month), calendarMonthOf(month))));
    }

    void makeRegulars() {
        // busyness below 1 is treated as 1, which adds no generated payees beyond the fixed ones.
        const int b = std::max(1, shape_.busyness);
        customers_ = {
            {{"振込 ｶ)ｻﾄｳｼﾖｳｼﾞ", "売掛金", "株式会社佐藤商事"}, 450000, 0.35, 0.95, 31},
            {{"振込　ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", "売掛金", "株式会社山田商事"}, 340000, 0.3, 0.9, 25},
            {{"ﾌﾘｺﾐ ﾕ)ﾀｶﾊｼｾｲｻｸｼﾖ", "売掛金", "有限会社高橋製作所"}, 280000, 0.4, 0.8, 20},
            {{"振込 ｽｽﾞｷｹﾝｾﾂ(ｶ", "売掛金", "鈴木建設株式会社"}, 580000, 0.5, 0.6, 31},
            {{"振込ｲﾄｳ ｼﾞﾛｳ", "売掛金", "伊藤次郎"}, 95000, 0.3, 0.7, 10},
            {{"振込 ｶ)ﾐﾄﾞﾘﾃﾞｻﾞｲﾝ", "売掛金", "株式会社みどりデザイン"}, 190000, 0.3, 0.85, 31},
            {{"ﾌﾘｺﾐ ｶ)ﾜﾀﾅﾍﾞｼﾖｳｶｲ", "売掛金", "株式会社渡辺商会"}, 260000, 0.4, 0.75, 15},
            {{"振込 ｲ)ｻｸﾗｸﾘﾆﾂｸ", "売掛金", "医療法人さくらクリニック"}, 135000, 0.2, 0.9, 5},
        };
        employees_ = {
            {{"給与 ﾔﾏﾀﾞ ﾀﾛｳ", "給料賃金", "", TaxCode::outOfScope}, 280000, 0.05, 1, 25},
            {{"給与 ｽｽﾞｷ ﾊﾅｺ", "給料賃金", "", TaxCode::outOfScope}, 215000, 0.05, 1, 25},
        };
        suppliers_ = {
            {{"振込 ｶ)ﾀﾅｶｺｳｷﾞﾖｳ", "外注工賃", "株式会社田中工業", TaxCode::taxablePurchase10},
             150000,
             0.4,
             0.85,
             31},
            {{"振込 ﾕ)ﾆｼﾑﾗﾃﾞｻﾞｲﾝ", "外注工賃", "有限会社西村デザイン", TaxCode::taxablePurchase10},
             80000,
             0.5,
             0.6,
             31},
        };
        static const std::vector<std::string> kCompanyForms{"ｶ)", "ﾕ)", "ｺﾞ)"};
        static const std::vector<std::string> kTrades{"ｼﾖｳｼﾞ", "ｹﾝｾﾂ",   "ｻｰﾋﾞｽ",
                                                      "",      "ｺｳｷﾞﾖｳ", "ｼﾖｳｶｲ"};
        static const std::vector<int> kDays{5, 10, 15, 20, 25, 31};
        // Each step of busyness adds eight customers, two employees and two suppliers. Party names
        // count on from the list's size, so with the eight fixed customers the first added one is
        // 取引先9.
        for (int i = 0; i < (b - 1) * 8; ++i) {
            const std::string party = "取引先" + std::to_string(customers_.size() + 1);
            customers_.push_back(
                {{"振込 " + dice_.pick(kCompanyForms) + kanaName(dice_) + dice_.pick(kTrades),
                  "売掛金", party},
                 dice_.between(4, 40) * 10000,
                 0.4,
                 0.5 + 0.5 * dice_.unit(),
                 dice_.pick(kDays)});
        }
        for (int i = 0; i < (b - 1) * 2; ++i) {
            employees_.push_back({{"給与 " + kanaName(dice_) + " " + kanaName(dice_), "給料賃金",
                                   "", TaxCode::outOfScope},
                                  dice_.between(18, 35) * 10000,
                                  0.05,
                                  1,
                                  25});
        }
        for (int i = 0; i < (b - 1) * 2; ++i) {
            const std::string party = "外注先" + std::to_string(suppliers_.size() + 1);
            suppliers_.push_back({{"振込 " + dice_.pick(kCompanyForms) + kanaName(dice_),
                                   "外注工賃", party, TaxCode::taxablePurchase10},
                                  dice_.between(3, 30) * 10000,
                                  0.4,
                                  0.4 + 0.5 * dice_.unit(),
                                  31});
        }
        restaurants_ = {"ｲｻﾞｶﾔ ﾊﾅﾋﾞ", "ｽｼﾄﾞｺﾛ ﾏｻ",   "ﾔｷﾆｸ ｼﾞﾕｳｼﾞﾕｳｴﾝ",
                        "ﾋﾞｽﾄﾛ ｿﾚｲﾕ", "ﾆﾎﾝﾘﾖｳﾘ ｷｸﾉ", "ｶﾌｴ ﾓﾘﾉｺﾐﾁ"};
        stations_ = {"ENEOS ｼﾝｼﾞﾕｸSS", "ENEOS ｶﾏﾀSS", "ENEOS ｺｳﾎｸSS"};
        stores_ = {"ｾﾌﾞﾝｲﾚﾌﾞﾝ ｼﾌﾞﾔﾐﾅﾐﾃﾝ", "ｾﾌﾞﾝｲﾚﾌﾞﾝ ｴﾋﾞｽ1ﾁﾖｳﾒﾃﾝ"};
    }

    // A regular place, or now and then one of the same chain or kind that is new.
    std::string placeFrom(std::vector<std::string>& places, const std::string& prefix,
                          const std::string& suffix, double newShare) {
        // A new place is appended to the list, so from then on it is one of the regulars with the
        // lowest weight.
        if (dice_.chance(newShare)) {
            places.push_back(prefix + kanaName(dice_) + suffix);
            return places.back();
        }
        std::vector<double> weights;
        // Weights 1, 1/2, 1/3 ... favour the places listed first; with three places the first is
        // picked about 55% of the time.
        for (std::size_t i = 0; i < places.size(); ++i)
            weights.push_back(1.0 / (1.0 + static_cast<double>(i)));
        return places[dice_.weighted(weights)];
    }

    std::vector<Event> cardMonth(int month) {
        const int b = std::max(1, shape_.busyness);
        std::vector<Event> events;
        auto charge = [&](int day, std::int64_t amount, Payee payee, bool oneOff = false) {
            events.push_back({day, amount, 0, std::move(payee), oneOff});
        };
        const Payee amazon{"AMAZON.CO.JP", "消耗品費", "アマゾンジャパン合同会社",
                           TaxCode::taxablePurchase10};
        // Counts are multiplied by busyness, so with busyness 3 a draw of 2 becomes 6 charges.
        for (auto n = dice_.between(2, 5) * b; n > 0; --n) {
            charge(anyDay(month), dice_.between(80, 1200) * 10, amazon);
        }
        // A refund: money in on the card, which lowers the month's total the bank later pays.
        if (dice_.chance(0.25)) {
            events.push_back({anyDay(month), 0, dice_.between(50, 500) * 10, amazon});
        }
        for (auto n = dice_.between(0, 2) * b; n > 0; --n) {
            charge(anyDay(month), dice_.between(200, 3000) * 10,
                   {"ｱｽｸﾙ", "消耗品費", "アスクル株式会社", TaxCode::taxablePurchase10});
        }
        for (auto n = dice_.between(1, 3) * b; n > 0; --n) {
            charge(anyDay(month), dice_.between(300, 800) * 10,
                   {placeFrom(stations_, "ENEOS ", "SS", 0.1), "旅費交通費", "",
                    TaxCode::taxablePurchase10});
        }
        static const std::vector<std::int64_t> kSuicaCharges{1000, 2000, 3000, 5000};
        for (auto n = dice_.between(1, 4) * b; n > 0; --n) {
            charge(anyDay(month), dice_.pick(kSuicaCharges),
                   {"JR東日本 ﾓﾊﾞｲﾙSuica", "旅費交通費", "", TaxCode::taxablePurchase10});
        }
        for (auto n = dice_.between(0, 2) * b; n > 0; --n) {
            charge(anyDay(month), dice_.between(120, 600) * 10,
                   {"ﾋﾉﾃﾞｺｳﾂｳ ﾀｸｼｰ", "旅費交通費", "", TaxCode::taxablePurchase10});
        }
        for (auto n = dice_.between(1, 4) * b; n > 0; --n) {
            charge(anyDay(month), dice_.between(400, 4000) * 10,
                   {placeFrom(restaurants_, "", "", 0.0), "接待交際費", "",
                    TaxCode::taxablePurchase10});
        }
        for (auto n = dice_.between(0, 3) * b; n > 0; --n) {
            charge(anyDay(month), dice_.between(20, 200) * 10,
                   {placeFrom(stores_, "ｾﾌﾞﾝｲﾚﾌﾞﾝ ", "ﾃﾝ", 0.15), "消耗品費", "",
                    TaxCode::taxablePurchase10});
        }
        // Fixed-day charges appear every month on the card's own dates; card lines are never moved
        // off weekends.
        charge(3, 1360, {"GOOGLE *GSUITE", "通信費", "", TaxCode::taxablePurchase10});
        charge(7, dice_.between(200, 230) * 10,
               {"ZOOM.US 888-799-9666", "通信費", "", TaxCode::taxablePurchase10});
        charge(
            12, dice_.between(500, 900) * 10,
            {"NTTﾄﾞｺﾓ ｺﾞﾘﾖｳﾘﾖｳｷﾝ", "通信費", "株式会社ＮＴＴドコモ", TaxCode::taxablePurchase10});
        charge(18, 1571, {"ｻｸﾗｲﾝﾀｰﾈﾂﾄ", "通信費", "", TaxCode::taxablePurchase10});
        charge(28, dice_.between(100, 500) * 100,
               {"GOOGLE*ADS4821930576", "広告宣伝費", "", TaxCode::taxablePurchase10});
        if (calendarMonthOf(month) == 4) {
            charge(10, 1375, {"ﾈﾝｶｲﾋ", "支払手数料", "", TaxCode::taxablePurchase10});
        }
        static const std::vector<std::string> kShopKinds{"", "", "ﾃﾝ", "ﾔ", "ｼﾖｳﾃﾝ", "ﾄﾞｳ"};
        static const std::vector<std::string> kOneOffAccounts{"消耗品費", "消耗品費", "消耗品費",
                                                              "接待交際費", "旅費交通費"};
        // Shops seen only once, flagged oneOff; their names are new kana each time, so no earlier
        // line can predict their account.
        for (int n = dice_.count(4 * b, 0.3); n > 0; --n) {
            charge(anyDay(month), dice_.between(30, 3000) * 10,
                   {kanaName(dice_) + dice_.pick(kShopKinds), dice_.pick(kOneOffAccounts), "",
                    TaxCode::taxablePurchase10},
                   true);
        }
        // Repeats are added after all other draws, so turning repeatedLines on leaves the month's
        // other lines unchanged.
        if (shape_.repeatedLines) repeatSome(events, 2);
        return events;
    }

    std::vector<Event> bankMonth(int month, std::int64_t cardTotalBefore) {
        const int b = std::max(1, shape_.busyness);
        const int calendarMonth = calendarMonthOf(month);
        std::vector<Event> events;
        auto pay = [&](int day, std::int64_t amount, Payee payee, bool oneOff = false) {
            // pay and receive move the day to a business day; lines pushed directly with anyDay
            // keep their weekend dates.
            events.push_back({payday(month, day), amount, 0, std::move(payee), oneOff});
        };
        auto receive = [&](int day, std::int64_t amount, Payee payee, bool oneOff = false) {
            events.push_back({payday(month, day), 0, amount, std::move(payee), oneOff});
        };
        // An outgoing transfer and the fee the bank takes for it, the same day.
        auto transfer = [&](int day, std::int64_t amount, Payee payee, bool oneOff = false) {
            pay(day, amount, std::move(payee), oneOff);
            // The fee depends on the transfer: 25,000 yen costs 440, 30,000 and above cost 660.
            pay(day, amount < 30000 ? 440 : 660,
                {kBankFee, "支払手数料", "", TaxCode::taxablePurchase10});
        };

        transfer(
            27, 132000,
            {"振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ", "地代家賃", "株式会社青葉不動産", TaxCode::taxablePurchase10});
        // The phone bill names the previous calendar month, so January's line names month 12.
        const int billed = calendarMonth == 1 ? 12 : calendarMonth - 1;
        pay(26, dice_.around(7800, 0.2),
            {"ﾃﾞﾝﾜﾘﾖｳ " + std::to_string(billed) + "ｶﾞﾂﾌﾞﾝ", "通信費", "ひかり通信株式会社",
             TaxCode::taxablePurchase10});
        const bool season = calendarMonth <= 3 || (calendarMonth >= 7 && calendarMonth <= 9);
        pay(23, dice_.around(season ? 21000 : 13000, 0.2),
            {"ﾃﾞﾝｷﾘﾖｳ ｱｵｿﾞﾗﾃﾞﾝﾘﾖｸ", "水道光熱費", "あおぞら電力株式会社",
             TaxCode::taxablePurchase10});
        pay(24, dice_.around(5200, 0.3),
            {"ｶﾞｽﾘﾖｳ ﾐﾅﾄｶﾞｽ", "水道光熱費", "", TaxCode::taxablePurchase10});
        if (calendarMonth % 2 == 0) {
            pay(20, dice_.around(6400, 0.15),
                {"ｽｲﾄﾞｳﾘﾖｳ", "水道光熱費", "", TaxCode::taxablePurchase10});
        }
        std::int64_t payroll = 0;
        for (const auto& employee : employees_) {
            const auto amount = dice_.around(employee.base, employee.spread);
            payroll += amount;
            pay(employee.day, amount, employee.payee);
        }
        // Social insurance follows the month's payroll: with salaries of 280,000 and 215,000,
        // about 148,500, varied by up to 2%.
        pay(31, dice_.around(payroll * 3 / 10, 0.02),
            {"ｼﾔｶｲﾎｹﾝﾘﾖｳ", "法定福利費", "", TaxCode::outOfScope});
        // The per-employee amount rises from June; the count includes the employees added for
        // busyness.
        const auto residentTax =
            (calendarMonth >= 6 ? 31000 : 28600) * static_cast<std::int64_t>(employees_.size());
        pay(10, residentTax, {"ｼﾞﾕｳﾐﾝｾﾞｲ ﾄｸﾍﾞﾂﾁﾖｳｼﾕｳ", "預り金", "", TaxCode::outOfScope});
        pay(10, dice_.around(payroll / 25, 0.1),
            {"ｹﾞﾝｾﾝｼﾖﾄｸｾﾞｲ", "預り金", "", TaxCode::outOfScope});
        // A card month whose refunds equal or exceed its charges leaves nothing to pay, so no line
        // is made.
        if (cardTotalBefore > 0) {
            pay(10, cardTotalBefore, {"ｱｵｿﾞﾗｶｰﾄﾞ", "未払金", ""});
        }
        transfer(1, calendarMonth % 3 == 0 ? 200000 : 100000,
                 {"振込 ｻｻｷｼﾖｳﾃﾝ ｻｻｷ ｹﾝｼﾞ", "普通預金２", ""});
        transfer(28, dice_.between(25, 30) * 10000, {"振込 ｻｻｷ ｹﾝｼﾞ", "事業主貸", ""});
        pay(15, 30000, {"ﾃｲｷﾂﾐｷﾝ", "定期預金", ""});
        for (const auto& supplier : suppliers_) {
            if (dice_.chance(supplier.chance)) {
                transfer(supplier.day, dice_.around(supplier.base, supplier.spread),
                         supplier.payee);
            }
        }
        // The amount grows with busyness by 100 yen a step, so it is the same in each of these
        // months for a given shape.
        if (calendarMonth == 2 || calendarMonth == 4 || calendarMonth == 7 || calendarMonth == 12) {
            pay(28, 48000 + 100 * b, {"ｺﾃｲｼｻﾝｾﾞｲ", "租税公課", "", TaxCode::outOfScope});
        }
        if (calendarMonth == 8 || calendarMonth == 11) {
            pay(31, 36500, {"ｼﾞｷﾞﾖｳｾﾞｲ", "租税公課", "", TaxCode::outOfScope});
        }
        if (calendarMonth == 2 || calendarMonth == 8) {
            receive(20, dice_.between(5, 150), {"ﾘｿｸ", "受取利息", "", TaxCode::exemptSales});
        }
        for (const auto& customer : customers_) {
            if (dice_.chance(customer.chance)) {
                receive(customer.day, dice_.around(customer.base, customer.spread), customer.payee);
            }
        }
        // ATM withdrawals keep their drawn day even on weekends, since they bypass payday.
        for (auto n = dice_.between(1, 3) * b; n > 0; --n) {
            events.push_back(
                {anyDay(month),
                 dice_.between(1, 10) * 10000,
                 0,
                 {"ATM ｼﾊﾗｲ " + std::to_string(dice_.between(1000, 9999)), "現金", ""}});
        }
        for (int n = dice_.count(b, 0.3); n > 0; --n) {
            events.push_back(
                {anyDay(month),
                 0,
                 dice_.between(3, 30) * 10000,
                 {"ATM ﾆﾕｳｷﾝ " + std::to_string(dice_.between(1000, 9999)), "現金", ""}});
        }
        static const std::vector<std::string> kForms{"", "", "ｶ)", "ﾕ)"};
        static const std::vector<std::string> kOutAccounts{"外注工賃", "消耗品費", "支払手数料"};
        // The one-off bank lines take days from 1 to 28 only, so they never need clamping; half
        // are outgoing transfers with their fee, half are sales received.
        for (int n = dice_.count(5 * b, 0.35); n > 0; --n) {
            const std::string payee = "振込 " + dice_.pick(kForms) + kanaName(dice_);
            if (dice_.chance(0.5)) {
                transfer(static_cast<int>(dice_.between(1, 28)), dice_.between(5, 2000) * 100,
                         {payee, dice_.pick(kOutAccounts), "", TaxCode::taxablePurchase10}, true);
            } else {
                receive(static_cast<int>(dice_.between(1, 28)), dice_.between(5, 2000) * 100,
                        {payee, "売上高", "", TaxCode::taxableSales10}, true);
            }
        }
        if (shape_.repeatedLines) repeatSome(events, 2);
        return events;
    }

    // Twice over: two withdrawals of the same sum on one day, a charge made again.
    void repeatSome(std::vector<Event>& events, int times) {
        // Nothing to copy in an empty month; between(0, -1) would otherwise be asked for an empty
        // range.
        if (events.empty()) return;
        for (int i = 0; i < times; ++i) {
            const auto at = static_cast<std::size_t>(
                dice_.between(0, static_cast<std::int64_t>(events.size()) - 1));
            Event again = events[at];
            events.push_back(std::move(again));
        }
    }

    // Events are taken by value so their strings can be moved into the lines.
    void append(GeneratedStatement& statement, int month, std::vector<Event> events,
                std::int64_t* balance) {
        // A stable sort keeps lines of one day in the order they were made, so a repeated line
        // lands after the original of its day.
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return a.day < b.day; });
        for (auto& e : events) {
            GeneratedLine line;
            line.month = month;
            line.line.date = formatDate(CalendarDate{yearOf(month), calendarMonthOf(month), e.day},
                                        DatePattern::slashed);
            line.line.description = std::move(e.payee.description);
            line.line.paidOut = e.out;
            line.line.paidIn = e.in;
            // The running balance changes line by line in date order: 3,000,000 followed by a
            // 132,000 payment shows 2,868,000.
            if (balance) {
                *balance += e.in - e.out;
                line.line.balance = *balance;
            }
            line.counterAccount = std::move(e.payee.counter);
            line.party = std::move(e.payee.party);
            line.taxCode = e.payee.tax;
            line.oneOff = e.oneOff;
            statement.lines.push_back(std::move(line));
        }
    }

    StatementShape shape_;
    Dice dice_;
    std::vector<Regular> customers_;
    std::vector<Regular> employees_;
    std::vector<Regular> suppliers_;
    std::vector<std::string> restaurants_;
    std::vector<std::string> stations_;
    std::vector<std::string> stores_;
};

}  // namespace

// The first chosen line gets number 2, after the header, and numbering restarts with each call
// whatever months are chosen, matching a CSV written from just these lines.
std::vector<GeneratedLine> GeneratedStatement::months(int first, int last) const {
    std::vector<GeneratedLine> chosen;
    for (const auto& line : lines) {
        if (line.month >= first && line.month <= last) {
            chosen.push_back(line);
            chosen.back().line.line = chosen.size() + 1;  // the header is line 1
        }
    }
    return chosen;
}

bankimport::Statement GeneratedStatement::statement(int firstMonth, int lastMonth) const {
    bankimport::Statement made;
    // The layout name depends only on whether the statement has a balance column, so the bank and
    // the card each have one name.
    made.layoutName = hasBalance ? "銀行" : "カード";
    made.hasBalance = hasBalance;
    for (auto& line : months(firstMonth, lastMonth)) made.lines.push_back(std::move(line.line));
    return made;
}

LedgerDocument businessChart() {
    // The 元入金 of 4,650,000 is the sum of the asset openings: 150,000 + 3,000,000 + 500,000 +
    // 1,000,000, so the opening chart balances.
    return LedgerBuilder()
        .company("ササキ商店", "12月期末", "2025年度")
        .account("101", "現金", "資産", "150,000", "流動資産")
        .account("111", "普通預金", "資産",
                 formatAmount(*CurrencyValue::fromUnits(StatementMaker::kOpeningBalance)),
                 "流動資産")
        .account("112", "普通預金２", "資産", "500,000", "流動資産")
        .account("113", "定期預金", "資産", "1,000,000", "流動資産")
        .account("131", "売掛金", "資産", "0", "流動資産")
        .account("141", "仮払金", "資産", "0", "流動資産")
        .account("181", "仮払消費税", "資産", "0", "流動資産")
        .account("191", "事業主貸", "資産", "0", "流動資産")
        .account("211", "未払金", "負債", "0", "流動負債")
        .account("215", "預り金", "負債", "0", "流動負債")
        .account("221", "仮受金", "負債", "0", "流動負債")
        .account("231", "仮受消費税", "負債", "0", "流動負債")
        .account("301", "元入金", "資本", "4,650,000", "資本金")
        .account("311", "事業主借", "資本", "0", "資本金")
        .account("411", "売上高", "収益", "0", "売上高")
        .account("421", "受取利息", "収益", "0", "営業外収益")
        .account("611", "給料賃金", "費用", "0", "販売費および一般管理費")
        .account("612", "法定福利費", "費用", "0", "販売費および一般管理費")
        .account("613", "地代家賃", "費用", "0", "販売費および一般管理費")
        .account("614", "通信費", "費用", "0", "販売費および一般管理費")
        .account("615", "水道光熱費", "費用", "0", "販売費および一般管理費")
        .account("616", "旅費交通費", "費用", "0", "販売費および一般管理費")
        .account("617", "消耗品費", "費用", "0", "販売費および一般管理費")
        .account("618", "接待交際費", "費用", "0", "販売費および一般管理費")
        .account("619", "支払手数料", "費用", "0", "販売費および一般管理費")
        .account("620", "租税公課", "費用", "0", "販売費および一般管理費")
        .account("621", "広告宣伝費", "費用", "0", "販売費および一般管理費")
        .account("622", "外注工賃", "費用", "0", "販売費および一般管理費")
        .build();
}

GeneratedStatements generateStatements(const StatementShape& shape) {
    // The maker is built and used once, so each call restarts the seed's sequence and equal shapes
    // give equal statements.
    return StatementMaker(shape).make();
}

std::string copiedDescription(std::string_view description) {
    // A description that code page 932 cannot hold throws rather than being cut, so every
    // generated description must be encodable.
    const auto bytes = cp932::encode(description).bytes;
    if (!bytes) throw std::invalid_argument("not in code page 932: " + std::string(description));
    // The cut is made on the encoded bytes by cp932::cutToWidth to kPartyWidth, then decoded back
    // to text.
    return cp932::decode(cp932::cutToWidth(*bytes, kPartyWidth));
}

void bookByHand(LedgerDocument& document, std::string_view account,
                std::span<const GeneratedLine> lines) {
    for (const auto& generated : lines) {
        const auto& line = generated.line;
        const bool out = line.moneyOut();
        JournalRow row;
        row.date = line.date;
        // Money out debits the counter account and credits the statement's account; money in does
        // the reverse. Rent of 132,000 booked on 普通預金 debits 地代家賃 and credits 普通預金.
        row.debitAccount = out ? generated.counterAccount : std::string(account);
        row.creditAccount = out ? std::string(account) : generated.counterAccount;
        row.debitAmount = formatAmount(*CurrencyValue::fromUnits(line.amount()));
        row.creditAmount = row.debitAmount;
        row.description = copiedDescription(line.description);
        // The key is made from the row's date and the debit account found by name in the document;
        // a date that cannot be parsed throws.
        const auto key = makeCodeDateKey(row.date, document.findAccountByName(row.debitAccount));
        if (!key) throw std::invalid_argument("not a date: " + row.date);
        row.codeDateKey = *key;
        row.attributes.party = generated.party;
        row.attributes.taxCode = generated.taxCode;
        document.addJournalRow(row);
    }
}

std::string statementCsv(const GeneratedStatement& statement,
                         std::span<const GeneratedLine> lines) {
    std::ostringstream text;
    const bool bank = statement.hasBalance;
    if (bank) {
        writeCsvRow(text, {"日付", "摘要", "お支払金額", "お預り金額", "残高"});
    } else {
        writeCsvRow(text, {"利用日", "利用店名（・商品名）", "利用金額", "支払区分"});
    }
    // Zero amounts are left blank, as the bank's file shows only the side that moved.
    auto number = [](std::int64_t yen) { return yen == 0 ? std::string() : std::to_string(yen); };
    for (const auto& generated : lines) {
        const auto& line = generated.line;
        if (bank) {
            writeCsvRow(text, {line.date, line.description, number(line.paidOut),
                               number(line.paidIn), std::to_string(line.balance.value_or(0))});
        } else {
            // Card refunds are written as negative amounts: a 500-yen refund becomes -500.
            const auto amount = line.paidOut > 0 ? line.paidOut : -line.paidIn;
            writeCsvRow(text, {line.date, line.description, std::to_string(amount), "1回払い"});
        }
    }
    // The whole text, header included, is encoded at once; any character outside code page 932
    // throws instead of yielding partial bytes.
    auto bytes = cp932::encode(text.str()).bytes;
    if (!bytes) throw std::invalid_argument("a statement not in code page 932");
    return *std::move(bytes);
}

}  // namespace tallyleaf::testing
