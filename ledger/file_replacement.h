// The POSIX file work behind opening and saving a ledger and behind the recovery log: reads and
// writes that survive interruptions, and replacing a file so that a failure at any step leaves
// the old one as it was.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/ledger_file.h"

namespace tallyleaf {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that an error of close (a delayed write error on some file systems) is seen.
    bool close();
    void reset(int fd = -1);
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Opens a regular file for reading without waiting: a FIFO would block open() until a writer
// comes, a device may never answer. -1 with errno EISDIR for a folder, EINVAL for anything else
// that is not a regular file.
int openRegularForReading(const std::string& path);

// Reads up to `size` bytes from `offset`; fewer only at the end of the file.
bool readAt(int fd, char* buffer, std::size_t size, std::uint64_t offset, std::size_t& got);
// The whole content of an open regular file; nothing for another kind of file or a failed read.
std::optional<std::string> readWholeFile(int fd);
// False unless all `size` bytes are there.
bool readExactly(int fd, char* buffer, std::size_t size, std::uint64_t offset);
// Writes all of `data` at `offset`; false on the first error.
bool writeAt(int fd, std::string_view data, std::uint64_t offset);

// The folder part of a path; "." for a bare file name.
std::string directoryOf(const std::string& path);
// The part after the last slash.
std::string fileNameOf(const std::string& path);
// Flushes a folder's entries, so a file created, renamed or removed in it stays so after a power
// cut. Best effort: what was done in it has happened either way.
void syncDirectory(const std::string& directory);

// A new file beside the one it is to replace, under a random name, that takes the target's place
// only once it is whole and on the disk, so that a failure at any step leaves the old one as it
// was: the ledger, its change history, jidouload.dat and the spreadsheet outputs are all written
// so. Unless put in place, whatever stands at its name is removed again (a link, not what it
// points to).
// Gives the file at the path a second name, PATH.WHAT-UTCSECONDS (then -1, -2, ... when that is
// taken), so that it is kept whatever happens to the first. False, with errno, when it cannot.
bool keepAside(const std::string& path, const std::string& what);

class ScratchFile {
public:
    ScratchFile() = default;
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ScratchFile(ScratchFile&& other) noexcept;
    ScratchFile& operator=(ScratchFile&& other) noexcept;

    // Makes `prefix` followed by six random characters, open and readable by this user alone.
    // False, with errno, when it cannot be made.
    bool create(std::string prefix);
    const std::string& path() const { return path_; }
    int fd() const { return fd_.get(); }
    // The open file; a caller that lets another process write by name reopens it here.
    FileDescriptor& descriptor() { return fd_; }

    // Flushes the content to the disk and closes the file, so that an error of either is seen.
    bool flush();
    // Renames it over `target`, then flushes the folder so that the rename outlives a power cut.
    bool putInPlace(const std::string& target);
    // Lets go of the name without removing anything: what stands there may no longer be ours.
    void abandon() { path_.clear(); }

private:
    FileDescriptor fd_;
    std::string path_;
};

// Replaces a file by writing a complete new one beside it and renaming that over it once every
// byte is written and flushed. The old file's bytes beyond the new content are carried over, so
// the file never gets shorter.
class FileReplacement {
public:
    enum class Target {
        replaceable,  // a regular file the user may write, or none yet
        readOnly,     // the user may not write it, though the folder would let a rename replace it
        unusable,     // not a regular file, or not readable
    };
    // Finds the file to replace (through any symbolic links) and opens it if it exists.
    Target open(const std::string& path);
    // Overwrites the start of the buffer with as many of the old file's first bytes as both hold.
    bool readOldPrefix(char* buffer, std::size_t size) const;
    // Writes the pieces one after another as the new content. The new file keeps the old one's
    // permissions (and owner, where allowed), or gets 0644.
    bool commit(std::initializer_list<std::string_view> content, const SaveFaults& faults);

private:
    std::string target_;
    FileDescriptor old_;
    std::uint64_t oldSize_ = 0;
    uid_t oldOwner_ = 0;
    gid_t oldGroup_ = 0;
    mode_t oldMode_ = 0;
};

}  // namespace tallyleaf
