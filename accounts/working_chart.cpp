/*
 * Keeps the chart window's rows in a vector in code order, each paired with an id from a counter
 * that only grows. Load, add and remove shift positions while ids stay fixed, and positionOf finds
 * an id's current place by a linear search.
 */
#include "accounts/working_chart.h"

#include <algorithm>
#include <utility>

namespace tallyleaf {

void WorkingChart::load(const std::vector<AccountRow>& accounts) {
    rows_.clear();
    rows_.reserve(accounts.size());
    // No sorting here: the given order is kept as it stands, and placeFor's binary search assumes
    // it is ordered by code.
    for (const AccountRow& account : accounts) rows_.push_back({account, nextId_++});
}

void WorkingChart::clear() { rows_.clear(); }

std::optional<std::size_t> WorkingChart::positionOf(WorkingRowId id) const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [id](const Row& row) { return row.id == id; });
    if (found == rows_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - rows_.begin());
}

std::size_t WorkingChart::placeFor(std::string_view code) const {
    // Codes compare as text, so "10" sorts before "9". A new row with code 20 among codes 10, 20
    // and 30 lands at place 2, after the existing 20.
    const auto after = std::upper_bound(
        rows_.begin(), rows_.end(), code,
        [](std::string_view wanted, const Row& row) { return wanted < row.account.code; });
    return static_cast<std::size_t>(after - rows_.begin());
}

std::size_t WorkingChart::add(AccountRow account) {
    const std::size_t place = placeFor(account.code);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(place),
                 Row{std::move(account), nextId_++});
    return place;
}

void WorkingChart::remove(std::size_t position) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position));
}

bool WorkingChart::holdsCodeOrName(std::string_view code, std::string_view name) const {
    return std::any_of(rows_.begin(), rows_.end(), [&](const Row& row) {
        return row.account.code == code || row.account.name == name;
    });
}

std::vector<AccountRow> WorkingChart::accounts() const {
    std::vector<AccountRow> accounts;
    accounts.reserve(rows_.size());
    for (const Row& row : rows_) accounts.push_back(row.account);
    return accounts;
}

}  // namespace tallyleaf
