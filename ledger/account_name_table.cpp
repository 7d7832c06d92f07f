/*
 * Keeps account names in an open-addressing table of ids that index names_, with the texts held in
 * the table's own TextStore; intern finds or adds a name, and find only looks.
 */
#include "ledger/account_name_table.h"

#include <functional>

namespace tallyleaf {

AccountNameTable::AccountNameTable(const AccountNameTable& other) {
    // Interning the other table's names in id order gives each name the same id here, with its
    // text stored in this table's store.
    for (const auto name : other.names_) intern(name);
}

AccountNameTable& AccountNameTable::operator=(const AccountNameTable& other) {
    if (this != &other) *this = AccountNameTable(other);
    return *this;
}

std::size_t AccountNameTable::hash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

std::size_t AccountNameTable::slotFor(std::string_view name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // The probe always ends, because the table is never more than half full and so an empty slot
    // always turns up.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const AccountNameId held = slots_[at];
        if (held == 0 || names_[held - 1] == name) return at;
    }
}

void AccountNameTable::grow() {
    // At most half full, so that probes stay short.
    std::vector<AccountNameId> slots(slots_.empty() ? 64 : slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (AccountNameId id = 0; id < names_.size(); ++id) {
        std::size_t at = hash(names_[id]) & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        slots[at] = id + 1;
    }
    slots_ = std::move(slots);
}

AccountNameId AccountNameTable::intern(std::string_view name) {
    // This is checked before the lookup, even for a name already present. Example: adding a 33rd
    // name to 64 slots gives 66 > 64, and the slots double to 128.
    if ((names_.size() + 1) * 2 > slots_.size()) grow();
    const std::size_t at = slotFor(name, hash(name));
    if (slots_[at] != 0) return slots_[at] - 1;
    const auto id = static_cast<AccountNameId>(names_.size());
    names_.push_back(texts_.store(name));
    slots_[at] = id + 1;
    return id;
}

std::optional<AccountNameId> AccountNameTable::find(std::string_view name) const {
    // With no slots yet the mask would wrap, so an empty table answers nullopt first.
    if (slots_.empty()) return std::nullopt;
    const std::size_t at = slotFor(name, hash(name));
    if (slots_[at] == 0) return std::nullopt;
    return slots_[at] - 1;
}

}  // namespace tallyleaf
