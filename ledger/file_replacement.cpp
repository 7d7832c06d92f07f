#include "ledger/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyleaf {
namespace {

constexpr std::size_t kIoChunk = 64 * 1024;

class FileWriter {
public:
    FileWriter(int fd, const SaveFaults& faults) : fd_(fd), faults_(faults) {}

    bool write(std::string_view data) {
        while (!data.empty()) {
            if (faults_.failWrite && faults_.failWrite(written_)) return false;
            const auto n = ::write(fd_, data.data(), std::min(data.size(), kIoChunk));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            written_ += static_cast<std::size_t>(n);
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

private:
    int fd_;
    const SaveFaults& faults_;
    std::size_t written_ = 0;
};

// Saving through a symbolic link replaces the file it points to, not the link; a link that
// points nowhere yet names where the new file goes.
std::optional<std::string> resolveLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const auto length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : directoryOf(path) + "/" + target;
    }
    return std::nullopt;
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.XXXXXX", as mkstemp fills it in: the pattern the sweep looks for and nothing wider,
// since other files beside a ledger (".NAME.lock", ".NAME.recovery") start the same way.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";
std::string temporaryPrefix(const std::string& target) { return "." + baseNameOf(target) + "."; }

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    constexpr std::size_t kRandomLength = kTemporarySuffix.size() - 1;
    if (name.size() != prefix.size() + kRandomLength || !name.starts_with(prefix)) return false;
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The scratch file of a save, which holds a lock on it from creation until the rename, so that
// a later save can tell the file of a save that was killed midway from one still being written.
class LockedScratchFile {
public:
    bool create(const std::string& target) {
        // A sweep may take a new file for a stale one in the moment before it is locked; then
        // it is gone, and another name is tried.
        for (int attempt = 0; attempt < 8; ++attempt) {
            ScratchFile file;
            if (!file.create(directoryOf(target) + "/" + temporaryPrefix(target))) return false;
            // Where the file system has no locks, no sweep can take the file either.
            if (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                file.abandon();
                continue;
            }
            struct stat opened {};
            struct stat named {};
            if (::fstat(file.fd(), &opened) != 0 || ::lstat(file.path().c_str(), &named) != 0 ||
                !sameFile(opened, named)) {
                file.abandon();
                continue;
            }
            // The lock lives as long as one descriptor of the file does: this one outlives
            // close(), which comes before the rename so that its errors are seen.
            lock_.reset(::fcntl(file.fd(), F_DUPFD_CLOEXEC, 0));
            if (!lock_.valid()) return false;
            file_ = std::move(file);
            return true;
        }
        return false;
    }

    ScratchFile& file() { return file_; }

private:
    // Declared first so that it is released last, once the file is gone or in place.
    FileDescriptor lock_;
    ScratchFile file_;
};

// Removes the temporary files that saves of this target left when they were killed: those no
// save holds locked. Best effort: a file that cannot be removed stays for the next save.
void sweepStaleTemporaries(const std::string& target) {
    const std::string directory = directoryOf(target);
    const std::string prefix = temporaryPrefix(target);
    FileDescriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return;
    std::vector<std::string> names;
    {
        DIR* listing = ::fdopendir(::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0));
        if (listing == nullptr) return;
        while (const dirent* entry = ::readdir(listing)) {
            if (isTemporaryName(entry->d_name, prefix)) names.emplace_back(entry->d_name);
        }
        ::closedir(listing);
    }
    for (const auto& name : names) {
        FileDescriptor fd(
            ::openat(folder.get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat opened {};
        struct stat named {};
        // Only the user's own files: a save makes its temporary file as the one who saves.
        if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Still the file that was locked, not one a save has made under the name meanwhile.
        if (::fstatat(folder.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named)) {
            ::unlinkat(folder.get(), name.c_str(), 0);
        }
    }
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncDirectory(const std::string& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

ScratchFile::~ScratchFile() {
    if (!path_.empty()) ::remove(path_.c_str());
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : fd_(std::move(other.fd_)), path_(std::exchange(other.path_, {})) {}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
    if (this != &other) {
        if (!path_.empty()) ::remove(path_.c_str());
        fd_ = std::move(other.fd_);
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

bool ScratchFile::create(std::string prefix) {
    prefix += kTemporarySuffix.substr(1);
    FileDescriptor fd(::mkostemp(prefix.data(), O_CLOEXEC));
    if (!fd.valid()) return false;
    if (!path_.empty()) ::remove(path_.c_str());
    fd_ = std::move(fd);
    path_ = std::move(prefix);
    return true;
}

bool ScratchFile::flush() { return ::fsync(fd_.get()) == 0 && fd_.close(); }

bool ScratchFile::putInPlace(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    syncDirectory(directoryOf(target));
    return true;
}

bool FileDescriptor::close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
}

void FileDescriptor::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool keepAside(const std::string& path, const std::string& what) {
    const std::string aside =
        path + "." + what + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? aside : aside + "-" + std::to_string(n);
        if (::link(path.c_str(), name.c_str()) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

int openRegularForReading(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return -1;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return -1;
    if (!S_ISREG(status.st_mode)) {
        fd.reset();
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return -1;
    return fd.release();
}

std::optional<std::string> readWholeFile(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    if (!readAt(fd, bytes.data(), bytes.size(), 0, got)) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

bool readAt(int fd, char* buffer, std::size_t size, std::uint64_t offset, std::size_t& got) {
    got = 0;
    while (got < size) {
        const auto n = ::pread(fd, buffer + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool readExactly(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
    std::size_t got = 0;
    return readAt(fd, buffer, size, offset, got) && got == size;
}

bool writeAt(int fd, std::string_view data, std::uint64_t offset) {
    while (!data.empty()) {
        const auto n =
            ::pwrite(fd, data.data(), std::min(data.size(), kIoChunk), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        offset += static_cast<std::uint64_t>(n);
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

FileReplacement::Target FileReplacement::open(const std::string& path) {
    auto target = resolveLinks(path);
    if (!target) return Target::unusable;
    target_ = std::move(*target);

    old_.reset(openRegularForReading(target_));
    if (!old_.valid()) return errno == ENOENT ? Target::replaceable : Target::unusable;
    // The rename needs only the folder's permission, so it would replace a file the user may
    // not write.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno == EACCES || errno == EPERM || errno == EROFS ? Target::readOnly
                                                                   : Target::unusable;
    }
    struct stat status {};
    if (::fstat(old_.get(), &status) != 0) return Target::unusable;
    oldSize_ = static_cast<std::uint64_t>(status.st_size);
    oldOwner_ = status.st_uid;
    oldGroup_ = status.st_gid;
    oldMode_ = status.st_mode;
    return Target::replaceable;
}

bool FileReplacement::readOldPrefix(char* buffer, std::size_t size) const {
    if (!old_.valid()) return true;
    const auto kept = std::min<std::uint64_t>(oldSize_, size);
    return readExactly(old_.get(), buffer, static_cast<std::size_t>(kept), 0);
}

bool FileReplacement::commit(std::initializer_list<std::string_view> content,
                             const SaveFaults& faults) {
    sweepStaleTemporaries(target_);
    LockedScratchFile temporary;
    if (!temporary.create(target_)) return false;
    ScratchFile& file = temporary.file();
    if (old_.valid()) {
        // Only root can keep another user's ownership; otherwise the file becomes the saver's.
        [[maybe_unused]] const int owned = ::fchown(file.fd(), oldOwner_, oldGroup_);
        if (::fchmod(file.fd(), oldMode_ & 07777) != 0) return false;
    } else if (::fchmod(file.fd(), 0644) != 0) {
        return false;
    }

    FileWriter writer(file.fd(), faults);
    std::uint64_t written = 0;
    for (const std::string_view piece : content) {
        if (!writer.write(piece)) return false;
        written += piece.size();
    }
    std::vector<char> chunk;
    for (std::uint64_t at = written; at < oldSize_;) {
        chunk.resize(kIoChunk);
        std::size_t got = 0;
        if (!readAt(old_.get(), chunk.data(), kIoChunk, at, got)) return false;
        if (got == 0) break;
        if (!writer.write({chunk.data(), got})) return false;
        at += got;
    }

    if ((faults.failSync && faults.failSync()) || !file.flush()) return false;
    return !(faults.failRename && faults.failRename()) && file.putInPlace(target_);
}

}  // namespace tallyleaf
