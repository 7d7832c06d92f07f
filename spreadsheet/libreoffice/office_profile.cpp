/*
 * Picks and prepares a private profile folder for one office. acquire creates the root with
 * owner-only permissions and checks its ownership and permissions and those of the folder above
 * it. It reads the installed office version and then tries slots profile-0 to profile-63 in order.
 * Each slot is guarded by a non-blocking exclusive flock on a sibling .lock file, and the first
 * slot whose lock is won is taken. The slot's registrymodifications.xcu is rewritten, through a
 * temporary file and a rename, unless it already holds the version and all-sheets items. The
 * returned OfficeProfile owns the lock descriptor: moves transfer it, and the destructor closes
 * it, which frees the slot.
 */
#include "spreadsheet/libreoffice/office_profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "spreadsheet/spreadsheet_error.h"

namespace tallyleaf {

namespace {

namespace fs = std::filesystem;

// More offices than this at once on one account would be a runaway, not a use.
constexpr int kSlotCount = 64;

// A file that cannot be opened yields an empty string rather than an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Values are inserted unescaped: item("/a", "b", "c") gives <item oor:path="/a"><prop oor:name="b"
// oor:op="fuse"><value>c</value></prop></item> and a newline.
std::string item(const std::string& path, const std::string& name, const std::string& value) {
    return "<item oor:path=\"" + path + "\"><prop oor:name=\"" + name +
           "\" oor:op=\"fuse\"><value>" + value + "</value></prop></item>\n";
}

// The items a start depends on. The office rewrites the file in the same form when it ends.
std::string versionItem(const std::string& version) {
    return item("/org.openoffice.Setup/Product", "ooSetupLastVersion", version);
}
// Only the sheets left visible print, not just the active one (see print()).
const std::string kAllSheetsItem =
    item("/org.openoffice.Office.Calc/Print/Other", "AllSheets", "true");

bool seeded(const fs::path& file, const std::string& version) {
    std::error_code error;
    if (!fs::exists(file, error)) return false;
    const std::string text = readFile(file);
    const auto has = [&](const std::string& line) {
        // Drops the item's trailing newline, so a match does not depend on what follows the item
        // in the file.
        return text.find(line.substr(0, line.size() - 1)) != std::string::npos;
    };
    // A seed recorded for another version fails this check, and the file is rewritten.
    return has(versionItem(version)) && has(kAllSheetsItem);
}

void writeSeed(const fs::path& file, const std::string& version) {
    fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << profileSeed(version);
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, file);
}

SpreadsheetError unusableFolder(const std::string& root, const std::string& why) {
    return SpreadsheetError(SpreadsheetFailure::profileFolderUnusable, root, why);
}

// The folder and any missing folders above it, each readable by this user alone.
void makePrivateFolders(const fs::path& folder) {
    struct stat status {};
    // An existing folder is accepted whatever its mode; checkPrivate judges it afterwards.
    if (::stat(folder.c_str(), &status) == 0) return;
    // Creates missing parents top-down; the recursion stops at the filesystem root or at a single
    // relative name.
    if (folder.has_relative_path() && folder.has_parent_path())
        makePrivateFolders(folder.parent_path());
    // EEXIST is tolerated when another process creates the same folder between stat and mkdir.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw unusableFolder(folder.string(), std::strerror(errno));
}

// The profile decides what the office runs, so nobody else may have put anything there.
void checkPrivate(const std::string& root) {
    struct stat status {};
    if (::stat(root.c_str(), &status) != 0) throw unusableFolder(root, std::strerror(errno));
    if (!S_ISDIR(status.st_mode)) throw unusableFolder(root, "not a folder");
    if (status.st_uid != ::geteuid())
        throw unusableFolder(root, "owned by user " + std::to_string(status.st_uid));
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw unusableFolder(root, "writable by others");
    // Whoever may rename entries in the folder above could put a folder of theirs in its place.
    fs::path folder = fs::path(root).lexically_normal();
    // A path with a trailing slash has an empty filename after normalising, so "a/b/" becomes
    // "a/b" before its parent is taken.
    if (!folder.has_filename()) folder = folder.parent_path();
    // A bare relative name such as "cache" sits in the working directory.
    const fs::path above = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
    struct stat aboveStatus {};
    if (::stat(above.c_str(), &aboveStatus) != 0)
        throw unusableFolder(root, above.string() + ": " + std::strerror(errno));
    // A folder above owned by root is accepted, for example the one holding users' home folders.
    if (aboveStatus.st_uid != ::geteuid() && aboveStatus.st_uid != 0)
        throw unusableFolder(root, "in a folder of user " + std::to_string(aboveStatus.st_uid));
    // A folder others may write to passes only with the sticky bit, which limits renaming an entry
    // to its owner.
    if ((aboveStatus.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (aboveStatus.st_mode & S_ISVTX) == 0)
        throw unusableFolder(root, "in a folder where others may rename it");
}

}  // namespace

std::string installedOfficeVersion(const std::string& programDir) {
    const std::string registry =
        readFile(fs::path(programDir) / ".." / "share" / "registry" / "main.xcd");
    const std::string property = "<prop oor:name=\"ooSetupVersion\">";
    const auto at = registry.find(property);
    if (at == std::string::npos) return {};
    const auto begin = registry.find("<value>", at);
    const auto end = registry.find("</value>", begin);
    // When "<value>" is missing, begin is npos, and searching from npos also gives npos, so one
    // test covers both.
    if (begin == std::string::npos || end == std::string::npos) return {};
    // 7 is the length of "<value>": in <value>7.6</value> the text between the tags is 7.6.
    return registry.substr(begin + 7, end - begin - 7);
}

std::string profileSeed(const std::string& officeVersion) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    // A recorded setup version spares every start the graphics self-tests of a first start.
    text += versionItem(officeVersion);
    // The all-sheets print setting is part of the seed, and seeded() checks for it.
    text += kAllSheetsItem;
    // Our documents are never worth recovering, and background saves only cost time.
    text += item("/org.openoffice.Office.Recovery/AutoSave", "Enabled", "false");
    // Both autosave and recovery data are switched off.
    text += item("/org.openoffice.Office.Recovery/RecoveryInfo", "Enabled", "false");
    text += "</oor:items>\n";
    return text;
}

std::string defaultProfileRoot() {
    const auto absolute = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        // Only absolute values count; an empty or relative setting falls through to the next
        // candidate.
        return value && value[0] == '/' ? value : nullptr;
    };
    if (const char* cache = absolute("XDG_CACHE_HOME"))
        return (fs::path(cache) / "tallyleaf").string();
    if (const char* home = absolute("HOME"))
        return (fs::path(home) / ".cache" / "tallyleaf").string();
    if (const char* runtime = absolute("XDG_RUNTIME_DIR"))
        return (fs::path(runtime) / "tallyleaf").string();
    return {};
}

OfficeProfile OfficeProfile::acquire(const std::string& root, const std::string& programDir) {
    // Empty when defaultProfileRoot found no absolute folder setting.
    if (root.empty()) throw unusableFolder(root, "no cache, home or runtime folder is set");
    makePrivateFolders(fs::path(root).lexically_normal());
    checkPrivate(root);
    std::string version = installedOfficeVersion(programDir);
    // When the registry cannot be read, the seed records "7.4".
    if (version.empty()) version = "7.4";

    for (int slot = 0; slot < kSlotCount; ++slot) {
        const fs::path directory = fs::path(root) / ("profile-" + std::to_string(slot));
        const std::string lockPath = directory.string() + ".lock";
        // A lock file that cannot be opened throws rather than skipping the slot; created 0600.
        const int descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0)
            throw std::runtime_error("cannot open " + lockPath + ": " + std::strerror(errno));
        // LOCK_NB makes a slot another process holds fail at once instead of waiting.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            continue;  // another office runs on this slot
        }
        // Built before seeding, so if writeSeed throws, the destructor closes the descriptor and
        // frees the slot.
        OfficeProfile profile(directory.string(), descriptor);
        const fs::path seed = directory / "user" / "registrymodifications.xcu";
        if (!seeded(seed, version)) writeSeed(seed, version);
        return profile;
    }
    throw std::runtime_error("every office profile under " + root + " is in use");
}

OfficeProfile::OfficeProfile(std::string directory, int lockDescriptor)
    : directory_(std::move(directory)), lockDescriptor_(lockDescriptor) {}

OfficeProfile::OfficeProfile(OfficeProfile&& other) noexcept
    : directory_(std::move(other.directory_)), lockDescriptor_(other.lockDescriptor_) {
    // Marks the source as owning nothing, so its destructor leaves the lock open.
    other.lockDescriptor_ = -1;
}

OfficeProfile& OfficeProfile::operator=(OfficeProfile&& other) noexcept {
    if (this != &other) {
        // Closing the current descriptor first releases this object's old slot.
        if (lockDescriptor_ >= 0) ::close(lockDescriptor_);
        directory_ = std::move(other.directory_);
        lockDescriptor_ = other.lockDescriptor_;
        other.lockDescriptor_ = -1;
    }
    return *this;
}

OfficeProfile::~OfficeProfile() {
    if (lockDescriptor_ >= 0) ::close(lockDescriptor_);  // closing releases the flock
}

}  // namespace tallyleaf
