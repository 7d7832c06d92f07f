// What tells whether a file still holds what a program read: its size and a digest of its
// bytes. Not where it lives or when it was modified: a file rewritten with the same bytes (a
// copy put back, a touch) loses nothing when it is replaced, and a rewrite in place within one
// tick of the clock would not show in those. A save must not replace a file that another
// program changed since this one read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tallyleaf {

struct FileIdentity {
    std::uint64_t size = 0;
    std::uint64_t digest = 0;  // of every byte

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the open regular file; nullopt when it cannot be read.
std::optional<FileIdentity> identityOf(int fd);

// The identity of the file at the path; nullopt when it cannot be read.
std::optional<FileIdentity> identityAt(const std::string& path);

// Whether the file at the path no longer holds what `asRead` describes. A file that is gone has
// not changed (nothing there would be lost); one that cannot be read has.
bool changedSince(const FileIdentity& asRead, const std::string& path);

}  // namespace tallyleaf
