#include "ledger/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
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

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

// The temporary file beside the target; removed again unless it has taken the target's place.
class TemporaryFile {
public:
    bool create(const std::string& target) {
        const auto slash = target.rfind('/');
        const auto base = slash == std::string::npos ? target : target.substr(slash + 1);
        path_ = directoryOf(target) + "/." + base + ".XXXXXX";
        fd_.reset(::mkostemp(path_.data(), O_CLOEXEC));
        if (!fd_.valid()) path_.clear();
        return fd_.valid();
    }
    ~TemporaryFile() {
        fd_.reset();
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    int fd() const { return fd_.get(); }
    bool close() { return fd_.close(); }
    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    FileDescriptor fd_;
    std::string path_;
};

void syncDirectory(const std::string& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());  // best effort: the rename has happened either way
}

}  // namespace

bool FileDescriptor::close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
}

int FileDescriptor::release() { return std::exchange(fd_, -1); }

void FileDescriptor::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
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

bool FileReplacement::readOldPrefix(std::string& buffer) const {
    if (!old_.valid()) return true;
    const auto size = std::min<std::uint64_t>(oldSize_, buffer.size());
    return readExactly(old_.get(), buffer.data(), static_cast<std::size_t>(size), 0);
}

bool FileReplacement::commit(std::string_view content, const SaveFaults& faults) {
    TemporaryFile temporary;
    if (!temporary.create(target_)) return false;
    if (old_.valid()) {
        // Only root can keep another user's ownership; otherwise the file becomes the saver's.
        [[maybe_unused]] const int owned = ::fchown(temporary.fd(), oldOwner_, oldGroup_);
        if (::fchmod(temporary.fd(), oldMode_ & 07777) != 0) return false;
    } else if (::fchmod(temporary.fd(), 0644) != 0) {
        return false;
    }

    FileWriter writer(temporary.fd(), faults);
    if (!writer.write(content)) return false;
    std::vector<char> chunk;
    for (std::uint64_t at = content.size(); at < oldSize_;) {
        chunk.resize(kIoChunk);
        std::size_t got = 0;
        if (!readAt(old_.get(), chunk.data(), kIoChunk, at, got)) return false;
        if (got == 0) break;
        if (!writer.write({chunk.data(), got})) return false;
        at += got;
    }

    if ((faults.failSync && faults.failSync()) || ::fsync(temporary.fd()) != 0) return false;
    if (!temporary.close()) return false;
    if ((faults.failRename && faults.failRename()) ||
        ::rename(temporary.path().c_str(), target_.c_str()) != 0) {
        return false;
    }
    temporary.keep();
    syncDirectory(directoryOf(target_));
    return true;
}

}  // namespace tallyleaf
