// Append-only storage for many short texts: one allocation per large block instead of one per
// text. A stored text stays where it is until the store is destroyed, so views of it stay valid
// while other texts come and go.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace tallyleaf {

class TextStore {
public:
    TextStore() = default;
    TextStore(TextStore&&) noexcept = default;
    TextStore& operator=(TextStore&&) noexcept = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // Room for `size` bytes, contiguous; fill it, then keep() what was used.
    char* room(std::size_t size);
    // Keeps the first `used` bytes of the last room() (at most its size).
    void keep(std::size_t used) {
        next_ += used;
        left_ -= used;
    }
    std::string_view store(std::string_view text);

private:
    struct Release {
        std::size_t size = 0;
        void operator()(char* block) const noexcept;
    };
    std::vector<std::unique_ptr<char[], Release>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t capacity_ = 0;  // bytes held in blocks, used or not
};

}  // namespace tallyleaf
