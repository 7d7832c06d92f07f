// The account names a journal's rows hold, each text once, numbered in the order they first
// appeared: rows carry the numbers, so that what groups rows by account compares integers.
// A name stays in the table once it is there, whatever happens to the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ledger/text_store.h"

namespace tallyleaf {

using AccountNameId = std::uint32_t;

class AccountNameTable {
public:
    AccountNameTable() = default;
    AccountNameTable(AccountNameTable&&) noexcept = default;
    AccountNameTable& operator=(AccountNameTable&&) noexcept = default;
    // Same ids, same texts.
    AccountNameTable(const AccountNameTable& other);
    AccountNameTable& operator=(const AccountNameTable& other);

    // The name's id, adding it when new.
    AccountNameId intern(std::string_view name);
    std::optional<AccountNameId> find(std::string_view name) const;

    std::string_view text(AccountNameId id) const { return names_[id]; }
    // Ids run from 0 to size() - 1.
    std::size_t size() const { return names_.size(); }

private:
    static std::size_t hash(std::string_view name);
    // Where the name is in slots_, or the empty slot where it would go.
    std::size_t slotFor(std::string_view name, std::size_t hash) const;
    void grow();

    TextStore texts_;
    std::vector<std::string_view> names_;
    // Open addressing: each slot is an id + 1, 0 when empty; a power of two long.
    std::vector<AccountNameId> slots_;
};

}  // namespace tallyleaf
