#include "bankimport/counter_account_learner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "bankimport/code_points.h"
#include "bankimport/description_folding.h"

namespace tallyleaf::bankimport {
namespace {

// A 2- or 3-gram of code points packed in one integer: 21 bits a code point, the top bit telling
// a 2-gram. The text is taken with an edge mark (0) at either end, so that its first and last
// characters make grams of their own.
using Gram = std::uint64_t;
constexpr Gram kTwoGram = Gram{1} << 63;
constexpr char32_t kEdge = 0;

// The grams of a key, sorted, so that equal grams stand together.
void gramsOf(const std::u32string& key, std::vector<Gram>& grams) {
    grams.clear();
    const std::size_t padded = key.size() + 2;
    const auto at = [&](std::size_t i) -> Gram {
        return i == 0 || i == padded - 1 ? kEdge : key[i - 1];
    };
    for (std::size_t i = 0; i + 1 < padded; ++i) {
        grams.push_back(kTwoGram | at(i) << 21 | at(i + 1));
    }
    for (std::size_t i = 0; i + 2 < padded; ++i) {
        grams.push_back(at(i) << 42 | at(i + 1) << 21 | at(i + 2));
    }
    std::sort(grams.begin(), grams.end());
}

// When to propose, by the cosine of the TF-IDF weighted grams. A key alone must resemble the
// line's closely; a family of keys that share a part (ENEOS and each station's name) may each
// resemble it less, as long as two or more not far below the best agree. Voters come near the
// best; the winning account must hold a clear share of their votes.
constexpr double kAloneSimilarity = 0.6;
constexpr double kFamilySimilarity = 0.25;
constexpr std::size_t kFamilyKeys = 2;
constexpr double kVoterRatio = 0.8;
constexpr double kFamilyRatio = 0.6;
constexpr std::size_t kMostVoters = 8;
constexpr double kLeastShare = 0.75;

// How often a value came up among some rows, and the last row it came up in: the most frequent
// wins, the latest among equals.
template <typename Value>
struct Tally {
    Value value{};
    std::uint32_t rows = 0;
    std::size_t lastRow = 0;
};

template <typename Value>
void tallyRow(std::vector<Tally<Value>>& tallies, const Value& value, std::size_t row) {
    for (auto& tally : tallies) {
        if (tally.value == value) {
            ++tally.rows;
            tally.lastRow = row;
            return;
        }
    }
    tallies.push_back({value, 1, row});
}

template <typename Value>
const Value& mostFrequent(const std::vector<Tally<Value>>& tallies) {
    const auto* best = &tallies.front();
    for (const auto& tally : tallies) {
        if (tally.rows > best->rows ||
            (tally.rows == best->rows && tally.lastRow > best->lastRow)) {
            best = &tally;
        }
    }
    return best->value;
}

struct Outcome {
    std::uint32_t counter = 0;  // in Model::counters
    std::uint32_t rows = 0;
    std::vector<Tally<std::string>> parties;
    std::vector<Tally<TaxCode>> taxCodes;
};

// One learning key on one side of the account, and what its rows were booked against.
struct LearnedKey {
    bool moneyOut = false;
    double norm = 0;
    std::vector<Outcome> outcomes;
};

struct Posting {
    std::uint32_t key = 0;
    float weight = 0;  // the gram's frequency in the key times its inverse document frequency
};

}  // namespace

struct CounterAccountLearner::Model {
    std::vector<std::string> counters;
    std::vector<LearnedKey> keys;
    std::unordered_map<Gram, std::uint32_t> gramIds;
    std::vector<double> inverseFrequency;     // by gram id
    std::vector<std::uint32_t> postingStart;  // by gram id, and one past the last
    std::vector<Posting> postings;
    double unseenGramWeight = 0;  // a gram no key has weighs as one that only one key has

    void learn(const LedgerDocument& document, std::string_view account,
               const std::vector<std::string>& unlearned);
    void index(const std::vector<std::u32string>& texts, const std::vector<std::uint32_t>& textOf);
};

void CounterAccountLearner::Model::learn(const LedgerDocument& document, std::string_view account,
                                         const std::vector<std::string>& unlearned) {
    const Journal& journal = document.journal();
    const AccountNameTable& names = journal.accountNames();
    const auto accountId = names.find(account);
    if (!accountId) return;
    // Each journal name's place in `counters`, -1 until it is a counter; -2 for one not learned.
    constexpr std::int32_t kNotYet = -1;
    constexpr std::int32_t kNotLearned = -2;
    std::vector<std::int32_t> counterOf(names.size(), kNotYet);
    for (const auto& name : unlearned) {
        if (const auto id = names.find(name)) counterOf[*id] = kNotLearned;
    }

    // Descriptions repeat month after month: each distinct one is folded once.
    constexpr std::uint32_t kNoText = ~std::uint32_t{0};
    std::unordered_map<std::string_view, std::uint32_t> textOfDescription;
    std::unordered_map<std::u32string, std::uint32_t> textOfKey;
    std::vector<std::u32string> texts;
    std::vector<std::int32_t> keyOfText;  // two a text: money in, money out
    std::vector<std::uint32_t> textOfKeyIndex;

    for (std::size_t position = 0; position < journal.size(); ++position) {
        const JournalRowView row = journal[position];
        const bool debited = row.debitAccountId == *accountId;
        const bool credited = row.creditAccountId == *accountId;
        if (debited == credited || row.attributes.isTaxRow) continue;
        const bool moneyOut = credited;
        const AccountNameId counterId = moneyOut ? row.debitAccountId : row.creditAccountId;
        if (counterOf[counterId] == kNotLearned) continue;

        auto [described, fresh] = textOfDescription.try_emplace(row.description, kNoText);
        if (fresh) {
            std::u32string key = codePointsOf(learningKey(row.description));
            if (!key.empty()) {
                auto [keyed, newKey] =
                    textOfKey.try_emplace(std::move(key), static_cast<std::uint32_t>(texts.size()));
                if (newKey) {
                    texts.push_back(keyed->first);
                    keyOfText.insert(keyOfText.end(), {-1, -1});
                }
                described->second = keyed->second;
            }
        }
        const std::uint32_t text = described->second;
        if (text == kNoText) continue;

        std::int32_t& keyIndex = keyOfText[2 * text + (moneyOut ? 1 : 0)];
        if (keyIndex < 0) {
            keyIndex = static_cast<std::int32_t>(keys.size());
            keys.push_back({moneyOut, 0, {}});
            textOfKeyIndex.push_back(text);
        }
        if (counterOf[counterId] == kNotYet) {
            counterOf[counterId] = static_cast<std::int32_t>(counters.size());
            counters.emplace_back(names.text(counterId));
        }
        const auto counter = static_cast<std::uint32_t>(counterOf[counterId]);
        auto& outcomes = keys[static_cast<std::size_t>(keyIndex)].outcomes;
        auto outcome = std::find_if(outcomes.begin(), outcomes.end(),
                                    [&](const Outcome& o) { return o.counter == counter; });
        if (outcome == outcomes.end()) outcome = outcomes.insert(outcomes.end(), {counter});
        ++outcome->rows;
        tallyRow(outcome->parties, std::string(row.attributes.party), position);
        tallyRow(outcome->taxCodes, row.attributes.taxCode, position);
    }
    index(texts, textOfKeyIndex);
}

void CounterAccountLearner::Model::index(const std::vector<std::u32string>& texts,
                                         const std::vector<std::uint32_t>& textOf) {
    struct Occurrence {
        std::uint32_t gram;
        std::uint32_t key;
        std::uint32_t frequency;
    };
    std::vector<Occurrence> occurrences;
    std::vector<std::uint32_t> documentFrequency;
    std::vector<Gram> grams;
    for (std::uint32_t key = 0; key < keys.size(); ++key) {
        gramsOf(texts[textOf[key]], grams);
        for (std::size_t i = 0; i < grams.size();) {
            std::size_t end = i;
            while (end < grams.size() && grams[end] == grams[i]) ++end;
            const auto [found, fresh] =
                gramIds.try_emplace(grams[i], static_cast<std::uint32_t>(gramIds.size()));
            if (fresh) documentFrequency.push_back(0);
            ++documentFrequency[found->second];
            occurrences.push_back({found->second, key, static_cast<std::uint32_t>(end - i)});
            i = end;
        }
    }
    const auto keyCount = static_cast<double>(keys.size());
    inverseFrequency.resize(documentFrequency.size());
    for (std::size_t g = 0; g < documentFrequency.size(); ++g) {
        inverseFrequency[g] = std::log(1.0 + keyCount / documentFrequency[g]);
    }
    unseenGramWeight = std::log(1.0 + keyCount);

    postingStart.assign(documentFrequency.size() + 1, 0);
    for (std::size_t g = 0; g < documentFrequency.size(); ++g) {
        postingStart[g + 1] = postingStart[g] + documentFrequency[g];
    }
    postings.resize(occurrences.size());
    std::vector<std::uint32_t> filled(postingStart.begin(), postingStart.end() - 1);
    for (const auto& o : occurrences) {
        const double weight = o.frequency * inverseFrequency[o.gram];
        postings[filled[o.gram]++] = {o.key, static_cast<float>(weight)};
        keys[o.key].norm += weight * weight;
    }
    for (auto& key : keys) key.norm = std::sqrt(key.norm);
}

CounterAccountLearner::CounterAccountLearner(const LedgerDocument& document,
                                             std::string_view account,
                                             const std::vector<std::string>& unlearned)
    : model_(std::make_unique<Model>()) {
    model_->learn(document, account, unlearned);
}

CounterAccountLearner::~CounterAccountLearner() = default;
CounterAccountLearner::CounterAccountLearner(CounterAccountLearner&&) noexcept = default;
CounterAccountLearner& CounterAccountLearner::operator=(CounterAccountLearner&&) noexcept = default;

std::optional<LearnedProposal> CounterAccountLearner::propose(const StatementLine& line) const {
    const Model& m = *model_;
    if (m.keys.empty()) return std::nullopt;
    const std::u32string key = codePointsOf(learningKey(line.description));
    if (key.empty()) return std::nullopt;
    const bool moneyOut = line.moneyOut();

    std::vector<Gram> grams;
    gramsOf(key, grams);
    std::vector<double> dot(m.keys.size(), 0.0);
    std::vector<std::uint32_t> touched;
    double lineNorm = 0;
    for (std::size_t i = 0; i < grams.size();) {
        std::size_t end = i;
        while (end < grams.size() && grams[end] == grams[i]) ++end;
        const auto frequency = static_cast<double>(end - i);
        const auto found = m.gramIds.find(grams[i]);
        i = end;
        if (found == m.gramIds.end()) {
            lineNorm += std::pow(frequency * m.unseenGramWeight, 2);
            continue;
        }
        const double weight = frequency * m.inverseFrequency[found->second];
        lineNorm += weight * weight;
        for (auto p = m.postingStart[found->second]; p < m.postingStart[found->second + 1]; ++p) {
            const Posting& posting = m.postings[p];
            if (m.keys[posting.key].moneyOut != moneyOut) continue;
            if (dot[posting.key] == 0.0) touched.push_back(posting.key);
            dot[posting.key] += weight * posting.weight;
        }
    }
    if (touched.empty()) return std::nullopt;
    lineNorm = std::sqrt(lineNorm);

    struct Neighbour {
        std::uint32_t key;
        double similarity;
    };
    std::vector<Neighbour> neighbours;
    neighbours.reserve(touched.size());
    for (const auto k : touched) neighbours.push_back({k, dot[k] / (lineNorm * m.keys[k].norm)});
    const auto nearer = [](const Neighbour& a, const Neighbour& b) {
        return a.similarity > b.similarity || (a.similarity == b.similarity && a.key < b.key);
    };
    const std::size_t considered = std::min(kMostVoters, neighbours.size());
    std::partial_sort(neighbours.begin(),
                      neighbours.begin() + static_cast<std::ptrdiff_t>(considered),
                      neighbours.end(), nearer);
    neighbours.resize(considered);
    const double best = neighbours.front().similarity;
    if (best < kFamilySimilarity) return std::nullopt;

    // The near keys vote, each by how near it is and how many rows it has, its vote shared among
    // its accounts by their rows.
    std::vector<std::pair<std::uint32_t, double>> votes;
    double allVotes = 0;
    for (const auto& n : neighbours) {
        if (n.similarity < best * kVoterRatio) break;
        const auto& outcomes = m.keys[n.key].outcomes;
        std::uint32_t keyRows = 0;
        for (const auto& outcome : outcomes) keyRows += outcome.rows;
        const double keyVote = std::pow(n.similarity, 4) * std::log1p(keyRows) / keyRows;
        for (const auto& outcome : outcomes) {
            const double vote = keyVote * outcome.rows;
            auto at = std::find_if(votes.begin(), votes.end(),
                                   [&](const auto& v) { return v.first == outcome.counter; });
            if (at == votes.end()) at = votes.insert(votes.end(), {outcome.counter, 0.0});
            at->second += vote;
            allVotes += vote;
        }
    }
    const auto winner =
        std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) {
            return a.second < b.second || (a.second == b.second && a.first > b.first);
        });
    if (winner->second < kLeastShare * allVotes) return std::nullopt;
    if (best < kAloneSimilarity) {
        const auto family = std::count_if(neighbours.begin(), neighbours.end(), [&](const auto& n) {
            if (n.similarity < std::max(kFamilySimilarity, best * kFamilyRatio)) return false;
            const auto& outcomes = m.keys[n.key].outcomes;
            return std::any_of(outcomes.begin(), outcomes.end(),
                               [&](const Outcome& o) { return o.counter == winner->first; });
        });
        if (static_cast<std::size_t>(family) < kFamilyKeys) return std::nullopt;
    }

    // 取引先 and 税区分 as the nearest key's rows booked against the winning account had them.
    for (const auto& n : neighbours) {
        for (const auto& outcome : m.keys[n.key].outcomes) {
            if (outcome.counter != winner->first) continue;
            return LearnedProposal{m.counters[outcome.counter], mostFrequent(outcome.parties),
                                   mostFrequent(outcome.taxCodes)};
        }
    }
    return std::nullopt;
}

}  // namespace tallyleaf::bankimport
