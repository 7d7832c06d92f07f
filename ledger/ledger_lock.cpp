#include "ledger/ledger_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include "ledger/ledger_messages.h"

namespace tallyleaf {
namespace {

// Through every symbolic link, so that two programs that reach one file by different names meet
// at one lock.
std::string canonicalPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> whole(::realpath(path.c_str(), nullptr),
                                                      &std::free);
    if (whole) return whole.get();
    // A file not saved yet: its folder may still be resolved.
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr),
                                                         &std::free);
    if (!resolved) return path;
    const std::string base = resolved.get();
    return base + (base.back() == '/' ? "" : "/") + name;
}

bool lockWhole(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

std::string holderText() {
    std::string user = std::to_string(::getuid());
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found) {
        user = found->pw_name;
    }
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    char since[32] = {};
    if (::localtime_r(&now, &local)) std::strftime(since, sizeof since, "%Y/%m/%d %H:%M", &local);
    return user + "@" + host + ", pid " + std::to_string(::getpid()) + ", " + since;
}

std::string readHolder(int fd) {
    char buffer[512];
    const auto got = ::pread(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(got));
}

bool sameFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

std::string lockPathFor(const std::string& ledgerPath) {
    const std::string path = canonicalPath(ledgerPath);
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "." + path + ".lock";
    return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".lock";
}

LedgerLock::Attempt LedgerLock::acquire(const std::string& ledgerPath) {
    const std::string lockPath = lockPathFor(ledgerPath);
    // Whatever stands at the name and takes no lock (a folder, a link, a pipe, another user's
    // file) may be another program's way of holding the ledger: nobody may be let past it.
    const auto unknownHolder = [&lockPath] {
        return HeldElsewhere{messages::kUnknownHolder + lockPath + messages::kUnknownHolderEnd};
    };
    // A holder that lets go removes the file it locked; a lock taken on that removed file guards
    // nothing, so the attempt starts again on the file that the name now gives.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd =
            ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            struct stat status {};
            if (::lstat(lockPath.c_str(), &status) == 0) return unknownHolder();
            // Nothing there, and nothing can be made there: read-only media.
            return Unavailable{};
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return unknownHolder();
        }
        if (!lockWhole(fd)) {
            const int error = errno;
            std::string holder = readHolder(fd);
            ::close(fd);
            if (error == EAGAIN || error == EACCES) return HeldElsewhere{std::move(holder)};
            return unknownHolder();
        }
        if (!sameFile(fd, lockPath)) {
            ::close(fd);
            continue;
        }
        const std::string holder = holderText();
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, holder.data(), holder.size(), 0) != static_cast<ssize_t>(holder.size())) {
            // The lock holds all the same; only the name shown to others is missing.
        }
        return LedgerLock(lockPath, fd);
    }
    return unknownHolder();
}

LedgerLock::LedgerLock(std::string lockPath, int descriptor)
    : lockPath_(std::move(lockPath)), descriptor_(descriptor) {}

LedgerLock::LedgerLock(LedgerLock&& other) noexcept
    : lockPath_(std::move(other.lockPath_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

LedgerLock& LedgerLock::operator=(LedgerLock&& other) noexcept {
    if (this != &other) {
        release();
        lockPath_ = std::move(other.lockPath_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

LedgerLock::~LedgerLock() { release(); }

bool LedgerLock::guards(const std::string& ledgerPath) const {
    return descriptor_ >= 0 && lockPathFor(ledgerPath) == lockPath_;
}

void LedgerLock::release() {
    if (descriptor_ < 0) return;
    if (sameFile(descriptor_, lockPath_)) ::unlink(lockPath_.c_str());
    ::close(descriptor_);
    descriptor_ = -1;
}

std::string heldElsewhereText(const char* refusal, const std::string& holder) {
    return std::string(refusal) + "\n\n" + messages::kHolderPrefix + holder;
}

}  // namespace tallyleaf
