#include "ledger/text_store.h"

#include <algorithm>
#include <cstring>

#include "ledger/large_memory.h"

namespace tallyleaf {
namespace {

// Large enough that a 100,000-row journal needs a few dozen blocks, small enough that a
// one-row journal stays small.
constexpr std::size_t kFirstBlock = 4 * 1024;
constexpr std::size_t kLargestBlock = 2 * 1024 * 1024;

}  // namespace

char* TextStore::room(std::size_t size) {
    if (size > left_) {
        // Blocks double up to the largest size, so that a store costs about what it holds.
        const std::size_t grown = std::clamp(capacity_, kFirstBlock, kLargestBlock);
        const std::size_t block = std::max(grown, size);
        blocks_.reserve(blocks_.size() + 1);
        next_ = static_cast<char*>(allocateLarge(block));
        blocks_.emplace_back(next_, Release{block});
        left_ = block;
        capacity_ += block;
    }
    return next_;
}

void TextStore::Release::operator()(char* block) const noexcept { freeLarge(block, size); }

std::string_view TextStore::store(std::string_view text) {
    if (text.empty()) return {};
    char* at = room(text.size());
    std::memcpy(at, text.data(), text.size());
    keep(text.size());
    return {at, text.size()};
}

}  // namespace tallyleaf
