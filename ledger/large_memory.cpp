#include "ledger/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace tallyleaf {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this the heap serves: a huge page for a small array would waste most of it.
constexpr std::size_t kLargeFrom = std::size_t{1} << 20;

std::size_t roundedUp(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (bytes < kLargeFrom) {
        void* memory = std::malloc(bytes == 0 ? 1 : bytes);
        if (memory == nullptr) throw std::bad_alloc();
        return memory;
    }
    if (bytes > static_cast<std::size_t>(-1) - 2 * kHugePage) throw std::bad_alloc();
    // Huge pages must start on a huge-page boundary: map one more, then trim both ends.
    const std::size_t size = roundedUp(bytes);
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const auto aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (const std::size_t after = kHugePage - (aligned - start); after > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + size), after);
    }
    // Advice only: without huge pages the memory works all the same.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freeLarge(void* memory, std::size_t bytes) noexcept {
    if (memory == nullptr) return;
    if (bytes < kLargeFrom) {
        std::free(memory);
        return;
    }
    ::munmap(memory, roundedUp(bytes));
}

}  // namespace tallyleaf
