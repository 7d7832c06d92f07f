#include "ledger/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "ledger/file_replacement.h"
#include "ledger/record_coding.h"

namespace tallyleaf {
namespace {

std::optional<std::uint32_t> checksumOf(int fd, std::uint64_t size) {
    std::vector<char> buffer(std::min<std::uint64_t>(size, 1 << 20));
    std::uint32_t crc = 0;
    for (std::uint64_t at = 0; at < size;) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - at));
        if (!readExactly(fd, buffer.data(), piece, at)) return std::nullopt;
        crc = record_coding::crc32c(std::string_view(buffer.data(), piece), crc);
        at += piece;
    }
    return crc;
}

}  // namespace

std::optional<FileIdentity> identityOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.size = static_cast<std::uint64_t>(status.st_size);
    const auto checksum = checksumOf(fd, identity.size);
    if (!checksum) return std::nullopt;
    identity.checksum = *checksum;
    return identity;
}

std::optional<FileIdentity> identityAt(const std::string& path) {
    FileDescriptor fd(openRegularForReading(path));
    if (!fd.valid()) return std::nullopt;
    return identityOf(fd.get());
}

bool changedSince(const FileIdentity& asRead, const std::string& path) {
    FileDescriptor fd(openRegularForReading(path));
    if (!fd.valid()) return errno != ENOENT;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return true;
    if (static_cast<std::uint64_t>(status.st_size) != asRead.size) return true;
    const auto checksum = checksumOf(fd.get(), asRead.size);
    return !checksum || *checksum != asRead.checksum;
}

}  // namespace tallyleaf
