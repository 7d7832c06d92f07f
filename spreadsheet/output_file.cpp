#include "spreadsheet/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ledger/file_replacement.h"
#include "spreadsheet/spreadsheet_error.h"

namespace tallyleaf {
namespace {

// umask() can only be read by changing it, which races with other threads.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0) continue;
        try {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        } catch (const std::exception&) {
            break;
        }
    }
    return 022;
}

std::string folderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

// LibreOffice locks the file it writes with ".~lock.<name>#" beside it, and leaves that behind
// when the disk is full. The name holds the written file's random one, so the file is ours.
std::string officeLockFor(const std::string& written) {
    const std::filesystem::path path(written);
    return (path.parent_path() / (".~lock." + path.filename().string() + "#")).string();
}

}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
    if (!scratch_.create(folderOf(target_) + "/." +
                         std::filesystem::path(target_).filename().string() + ".")) {
        throw SpreadsheetError(SpreadsheetFailure::cannotWrite, target_, std::strerror(errno));
    }
    scratch_.descriptor().reset();  // the writer opens it by its name
    officeLock_ = officeLockFor(scratch_.path());
}

OutputFile::~OutputFile() {
    // Something else at that name (a link, a folder) is no lock the office made: it stays.
    struct stat status {};
    if (::lstat(officeLock_.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        ::unlink(officeLock_.c_str());
}

void OutputFile::commit() {
    const auto cannotWrite = [&](const std::string& detail) {
        return SpreadsheetError(SpreadsheetFailure::cannotWrite, target_, detail);
    };
    FileDescriptor& written = scratch_.descriptor();
    written.reset(::open(scratch_.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!written.valid()) {
        throw cannotWrite(errno == ELOOP ? "a link took the written file's place"
                                         : std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(written.get(), &status) != 0) throw cannotWrite(std::strerror(errno));
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        throw cannotWrite("something else took the written file's place");
    if (status.st_size == 0) throw cannotWrite("nothing was written");
    if (::fchmod(written.get(), 0666 & ~currentUmask()) != 0 || !scratch_.flush() ||
        !scratch_.putInPlace(target_)) {
        throw cannotWrite(std::strerror(errno));
    }
}

}  // namespace tallyleaf
