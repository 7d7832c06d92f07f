// How often learning proposes the right counter account on a small business's generated bank and
// card statements, as the issue states it. The learner's thresholds were chosen on the tuning
// seed alone; the figures asserted are those of other seeds, taken together so that a few one-off
// shops more or less in a month do not decide them. The output gives each seed's figures.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "bankimport/counter_account_learner.h"
#include "tests/support/statement_generator.h"

namespace tallyleaf::bankimport {
namespace proposal_accuracy_test {

using testing::GeneratedStatement;
using testing::GeneratedStatements;

constexpr std::uint64_t kTuningSeed = 1;
constexpr std::array<std::uint64_t, 8> kMeasuredSeeds{2, 3, 4, 5, 6, 7, 8, 9};
constexpr int kMonths = 15;

struct Figures {
    int lines = 0;
    int proposed = 0;
    int right = 0;
    int oneOffs = 0;

    void add(const Figures& other) {
        lines += other.lines;
        proposed += other.proposed;
        right += other.right;
        oneOffs += other.oneOffs;
    }
    double rightOfAll() const { return lines ? static_cast<double>(right) / lines : 0; }
    double rightOfProposed() const { return proposed ? static_cast<double>(right) / proposed : 0; }
    double oneOffShare() const { return lines ? static_cast<double>(oneOffs) / lines : 0; }
};

const GeneratedStatements& statementsOf(std::uint64_t seed) {
    static std::map<std::uint64_t, GeneratedStatements> made;
    auto found = made.find(seed);
    if (found == made.end()) {
        testing::StatementShape shape;
        shape.seed = seed;
        shape.months = kMonths;
        found = made.emplace(seed, testing::generateStatements(shape)).first;
    }
    return found->second;
}

// The first months booked by hand, then the learner's proposals for the months after.
Figures measure(const GeneratedStatement& statement, int bookedMonths, int lastMonth) {
    LedgerDocument document = testing::businessChart();
    testing::bookByHand(document, statement.account, statement.months(1, bookedMonths));
    const CounterAccountLearner learner(document, statement.account);
    Figures figures;
    for (const auto& line : statement.months(bookedMonths + 1, lastMonth)) {
        ++figures.lines;
        figures.oneOffs += line.oneOff ? 1 : 0;
        if (const auto proposal = learner.propose(line.line)) {
            ++figures.proposed;
            figures.right += proposal->counterAccount == line.counterAccount ? 1 : 0;
        }
    }
    return figures;
}

std::string percent(double share) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << share * 100 << '%';
    return text.str();
}

std::string describe(const Figures& f) {
    return std::to_string(f.lines) + " lines, right/all " + percent(f.rightOfAll()) +
           ", right/proposed " + percent(f.rightOfProposed()) + ", one-off shops " +
           percent(f.oneOffShare());
}

// Each seed's figures printed, the measured seeds' together returned.
Figures measureAll(bool bank, int bookedMonths, int lastMonth, const std::string& title) {
    const auto statementOf = [&](std::uint64_t seed) -> const GeneratedStatement& {
        return bank ? statementsOf(seed).bank : statementsOf(seed).card;
    };
    const std::string account = statementOf(kTuningSeed).account;
    std::cout << account << ", " << title << '\n';
    std::cout << "  tuning seed " << kTuningSeed << ": "
              << describe(measure(statementOf(kTuningSeed), bookedMonths, lastMonth)) << '\n';
    Figures together;
    for (const auto seed : kMeasuredSeeds) {
        const Figures figures = measure(statementOf(seed), bookedMonths, lastMonth);
        std::cout << "  seed " << seed << ": " << describe(figures) << '\n';
        together.add(figures);
    }
    std::cout << "  measured seeds together: " << describe(together) << '\n';
    return together;
}

class ProposalAccuracyTest : public ::testing::TestWithParam<bool> {
protected:
    void record(const std::string& name, double share) { RecordProperty(name, percent(share)); }
};

TEST_P(ProposalAccuracyTest, ThreeMonthsBookedByHandTeachTheNineThatFollow) {
    const Figures f = measureAll(GetParam(), 3, 12, "months 1-3 booked, 4-12 proposed");
    record("rightOfAll", f.rightOfAll());
    record("rightOfProposed", f.rightOfProposed());
    EXPECT_GE(f.rightOfAll(), 0.85);
    EXPECT_GE(f.rightOfProposed(), 0.95);
    // Figures earned on statements without the shops nobody could learn would flatter.
    EXPECT_GE(f.oneOffShare(), 0.04);
}

TEST_P(ProposalAccuracyTest, TwelveMonthsBookedTeachTheThreeThatFollow) {
    const Figures f = measureAll(GetParam(), 12, kMonths, "months 1-12 booked, 13-15 proposed");
    record("rightOfAll", f.rightOfAll());
    record("rightOfProposed", f.rightOfProposed());
    EXPECT_GE(f.rightOfAll(), 0.93);
}

INSTANTIATE_TEST_SUITE_P(BankAndCard, ProposalAccuracyTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Bank" : "Card"; });

}  // namespace proposal_accuracy_test
}  // namespace tallyleaf::bankimport
