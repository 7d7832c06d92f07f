/*
 * Computes a file's size and a 64-bit digest of all its bytes, and compares the pair with a
 * recorded one. identityOf reads the open file from offset zero in chunks of up to one mebibyte
 * and feeds each chunk to Digest. identityAt and changedSince first open the path through
 * openRegularForReading. Any failed or short read yields no identity.
 */
#include "ledger/file_identity.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "ledger/file_replacement.h"

namespace tallyleaf {
namespace {

// A 64-bit digest of the bytes, mixed four 64-bit lanes at a time by multiplication and rotation
// (the scheme of xxHash64): several times faster than the records' CRC, so that remembering what
// a large ledger held costs its open little.
class Digest {
public:
    // Every piece but the last must be a whole number of 32-byte blocks.
    void add(std::string_view piece) {
        // Whole 32-byte blocks are mixed into the four 8-byte lanes. The leftover bytes, at most
        // 31, are kept only as a view, so the caller's memory must still exist when value() is
        // called.
        std::size_t at = 0;
        for (; piece.size() - at >= 32; at += 32) {
            for (std::size_t lane = 0; lane < 4; ++lane) {
                lanes_[lane] = round(lanes_[lane], load64(piece.data() + at + 8 * lane));
            }
        }
        tail_ = piece.substr(at);
        total_ += piece.size();
    }

    // The lanes are rotated and summed, each lane is folded in again, the total length is added,
    // and the tail is mixed byte by byte. Shifts and multiplications then spread every bit across
    // the result.
    std::uint64_t value() const {
        std::uint64_t h = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) +
                          std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
        for (const std::uint64_t lane : lanes_) h = (h ^ round(0, lane)) * kPrime1 + kPrime4;
        h += total_;
        for (const char c : tail_) {
            h ^= static_cast<unsigned char>(c) * kPrime5;
            h = std::rotl(h, 11) * kPrime1;
        }
        h ^= h >> 33;
        h *= kPrime2;
        h ^= h >> 29;
        h *= kPrime3;
        return h ^ (h >> 32);
    }

private:
    static constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
    static constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
    static constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
    static constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
    static constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

    static std::uint64_t load64(const char* at) {
        std::uint64_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    static std::uint64_t round(std::uint64_t lane, std::uint64_t input) {
        return std::rotl(lane + input * kPrime2, 31) * kPrime1;
    }

    std::array<std::uint64_t, 4> lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    std::string_view tail_;
    std::uint64_t total_ = 0;
};

std::optional<std::uint64_t> digestOf(int fd, std::uint64_t size) {
    // Chunks of one mebibyte are a multiple of 32, which meets add's rule that only the last piece
    // may end inside a block. A small file gets a buffer of its own size, and an empty file gets
    // no buffer at all.
    std::vector<char> buffer(std::min<std::uint64_t>(size, 1 << 20));
    Digest digest;
    for (std::uint64_t at = 0; at < size;) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - at));
        // A file that shrank while it was being read fails here rather than yielding a digest of
        // fewer bytes.
        if (!readExactly(fd, buffer.data(), piece, at)) return std::nullopt;
        digest.add(std::string_view(buffer.data(), piece));
        at += piece;
    }
    return digest.value();
}

}  // namespace

std::optional<FileIdentity> identityOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.size = static_cast<std::uint64_t>(status.st_size);
    const auto digest = digestOf(fd, identity.size);
    if (!digest) return std::nullopt;
    identity.digest = *digest;
    return identity;
}

std::optional<FileIdentity> identityAt(const std::string& path) {
    FileDescriptor fd(openRegularForReading(path));
    if (!fd.valid()) return std::nullopt;
    return identityOf(fd.get());
}

bool changedSince(const FileIdentity& asRead, const std::string& path) {
    FileDescriptor fd(openRegularForReading(path));
    // A missing file counts as unchanged. Any other failure to open counts as changed, including a
    // path that now names a directory.
    if (!fd.valid()) return errno != ENOENT;
    const auto now = identityOf(fd.get());
    return !now || !(*now == asRead);
}

}  // namespace tallyleaf
