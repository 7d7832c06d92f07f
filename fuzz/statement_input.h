// The statement fuzzer's input: its first byte says what the rest is, so that one target reaches
// both files an import reads. Only the byte's lowest bit counts, so every byte chooses one.
#pragma once

#include <cstdint>

namespace tallyleaf::fuzzing {

enum class StatementInputKind : std::uint8_t { statementFile = 0, rulesFile = 1 };

inline StatementInputKind statementInputKind(std::uint8_t first) {
    return static_cast<StatementInputKind>(first & 1);
}

}  // namespace tallyleaf::fuzzing
