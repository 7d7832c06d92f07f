// Memory for the few large arrays a big ledger needs (row texts, row records, the order of the
// rows), asked of the kernel in huge pages where it gives them: touching fresh memory a 4 KiB page
// at a time costs more than reading the whole ledger file, and a 100,000-row journal touches
// thousands of pages.
#pragma once

#include <cstddef>
#include <new>

namespace tallyleaf {

// At least `bytes`, aligned for any type; throws std::bad_alloc. Small sizes come from the heap.
void* allocateLarge(std::size_t bytes);
// Gives back what allocateLarge(bytes) gave.
void freeLarge(void* memory, std::size_t bytes) noexcept;

// A standard allocator over allocateLarge, for vectors that may grow large.
template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocateLarge(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept { freeLarge(memory, count * sizeof(T)); }

    template <typename U>
    friend bool operator==(const LargeAllocator&, const LargeAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace tallyleaf
