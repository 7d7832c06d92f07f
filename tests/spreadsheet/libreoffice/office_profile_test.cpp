// The office profiles: one slot per running office, seeded once, kept between runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/libreoffice/office_profile.h"
#include "spreadsheet/spreadsheet_error.h"
#include "tests/spreadsheet/libreoffice/office_test_support.h"

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::ScratchDirectory;

// Program folder of the installed office, handed both to acquire and to installedOfficeVersion;
// these tests need an office installed there.
const std::string kProgramDir = "/usr/lib/libreoffice/program";

TEST(OfficeProfileTest, OfficesAtOnceGetSlotsOfTheirOwnAndAFreedSlotIsTakenAgain) {
    const ScratchDirectory root;
    // first is held in a unique_ptr so that it can be released in the middle of the test, while
    // second is still held.
    auto first =
        std::make_unique<OfficeProfile>(OfficeProfile::acquire(root.path().string(), kProgramDir));
    const OfficeProfile second = OfficeProfile::acquire(root.path().string(), kProgramDir);
    EXPECT_NE(first->directory(), second.directory());

    const std::string firstDirectory = first->directory();
    // Releasing the profile frees its slot, which the next acquire under the same root is expected
    // to take.
    first.reset();
    const OfficeProfile third = OfficeProfile::acquire(root.path().string(), kProgramDir);
    EXPECT_EQ(third.directory(), firstDirectory);
}

TEST(OfficeProfileTest, SeedRecordsTheInstalledVersionAndPrintingAllVisibleSheets) {
    const std::string version = installedOfficeVersion(kProgramDir);
    // "7.4": major and minor only, as the office records it.
    const auto dot = version.find('.');
    // Accepts exactly one dot with digits on both sides and nothing but digits and dots: "7.4"
    // passes, while ".4", "7." and "7.4.1" fail.
    EXPECT_TRUE(dot != std::string::npos && dot > 0 && dot + 1 < version.size() &&
                version.find_first_not_of("0123456789.") == std::string::npos &&
                version.find('.', dot + 1) == std::string::npos)
        << version;

    const ScratchDirectory root;
    const OfficeProfile profile = OfficeProfile::acquire(root.path().string(), kProgramDir);
    // The seed lives in registrymodifications.xcu under the slot's user folder.
    const std::string seed =
        readWholeFile(fs::path(profile.directory()) / "user" / "registrymodifications.xcu");
    EXPECT_EQ(seed, profileSeed(version));
    // Beyond matching profileSeed, the seed must fuse in the installed version as the last setup
    // version and set AllSheets to true.
    EXPECT_NE(seed.find("ooSetupLastVersion\" oor:op=\"fuse\"><value>" + version + "<"),
              std::string::npos);
    EXPECT_NE(seed.find("AllSheets\" oor:op=\"fuse\"><value>true<"), std::string::npos);
}

TEST(OfficeProfileTest, AProfileTheOfficeHasWrittenIsKeptAndALostSeedIsRestored) {
    const ScratchDirectory root;
    const std::string version = installedOfficeVersion(kProgramDir);
    fs::path file;
    {
        const OfficeProfile profile = OfficeProfile::acquire(root.path().string(), kProgramDir);
        file = fs::path(profile.directory()) / "user" / "registrymodifications.xcu";
    }
    // The office rewrites the file with settings of its own beside ours.
    std::string written = profileSeed(version);
    // Adds an item just before the closing tag, standing in for the office's own settings;
    // acquiring again must keep the file unchanged.
    written.insert(written.rfind("</oor:items>"), "<item oor:path=\"/x\"/>\n");
    std::ofstream(file, std::ios::trunc) << written;
    { const OfficeProfile again = OfficeProfile::acquire(root.path().string(), kProgramDir); }
    EXPECT_EQ(readWholeFile(file), written);

    // A file without the seed's settings counts as a lost seed, and acquiring must write the seed
    // back exactly.
    std::ofstream(file, std::ios::trunc) << "<oor:items/>";
    { const OfficeProfile again = OfficeProfile::acquire(root.path().string(), kProgramDir); }
    EXPECT_EQ(readWholeFile(file), profileSeed(version));
}

// Like failureOf for acquire, and it also checks that the error's subject is the root that was
// passed in.
SpreadsheetFailure acquireFailure(const std::string& root) {
    try {
        OfficeProfile::acquire(root, kProgramDir);
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.subject(), root);
        return error.failure();
    }
    ADD_FAILURE() << root << ": acquired";
    return SpreadsheetFailure::operationFailed;
}

// The profile decides what the office runs: a folder someone else could have made or filled
// first must not be used.
TEST(OfficeProfileTest, AFolderOthersMayWriteInOrOwnIsRefused) {
    const ScratchDirectory scratch;
    // Root can give a folder away; anyone else finds one of root's.
    fs::path foreign = "/";
    if (::geteuid() == 0) {
        foreign = scratch / "someone else's";
        fs::create_directory(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }
    const auto madeWithMode = [&](const std::string& name, mode_t mode) {
        const fs::path folder = scratch / name;
        fs::create_directory(folder);
        fs::permissions(folder, static_cast<fs::perms>(mode));
        return folder;
    };
    fs::create_directory_symlink(foreign, scratch / "link");
    const std::vector<std::pair<const char*, fs::path>> cases{
        {"writable by its group", madeWithMode("group", 0770)},
        {"writable by everyone, as /tmp is", madeWithMode("everyone", 01777)},
        {"another user's", foreign},
        {"a link to another user's", scratch / "link"},
        // Whoever may rename what is in the folder above can swap the profile folder for theirs.
        {"in another user's folder", foreign / "tallyleaf"},
        {"in a folder its group may write in", madeWithMode("shared", 0770) / "tallyleaf"},
    };
    // Every case must be refused as profileFolderUnusable before anything is created, so no lock
    // file for slot 0 appears in the root.
    for (const auto& [name, root] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(acquireFailure(root.string()), SpreadsheetFailure::profileFolderUnusable);
        EXPECT_FALSE(fs::exists(root / "profile-0.lock"));
    }
}

// Only the parent is world-writable here; the sticky bit keeps others from renaming entries they
// do not own, so a new folder inside it is accepted.
TEST(OfficeProfileTest, AFolderInAStickyFolderSuchAsTmpIsTaken) {
    const ScratchDirectory scratch;
    const fs::path sticky = scratch / "sticky";
    fs::create_directory(sticky);
    fs::permissions(sticky, static_cast<fs::perms>(01777));  // as /tmp
    EXPECT_NO_THROW(OfficeProfile::acquire((sticky / "tallyleaf").string(), kProgramDir));
}

// Both the missing parent and the root itself must be created with mode 0700 and owned by the
// effective user.
TEST(OfficeProfileTest, AMissingFolderIsMadeForThisUserAlone) {
    const ScratchDirectory scratch;
    const fs::path root = scratch / "cache" / "tallyleaf";
    const OfficeProfile profile = OfficeProfile::acquire(root.string(), kProgramDir);
    for (const fs::path& folder : {root.parent_path(), root}) {
        struct stat status {};
        ASSERT_EQ(::stat(folder.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700) << folder;
        EXPECT_EQ(status.st_uid, ::geteuid()) << folder;
    }
}

// Sets an environment variable (or unsets it, given nullptr) and puts it back afterwards.
class EnvironmentVariable {
public:
    // Saves the old value only when the variable is set; an empty old_ makes the destructor unset
    // it.
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Keeps the caller's pointer rather than a copy, so the name must outlive this object; the
    // test passes string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(OfficeProfileTest, TheDefaultFolderIsInTheUsersCacheOrRuntimeFolderNeverAShared) {
    struct Case {
        const char* cache;
        const char* home;
        const char* runtime;
        std::string root;
    };
    // Order of preference: an absolute XDG_CACHE_HOME, then HOME/.cache, then XDG_RUNTIME_DIR,
    // each followed by tallyleaf. With HOME set to empty and no runtime folder, the root is empty.
    const std::vector<Case> cases{
        {"/c", "/h", "/r", "/c/tallyleaf"},
        {nullptr, "/h", "/r", "/h/.cache/tallyleaf"},
        {"relative", "/h", "/r", "/h/.cache/tallyleaf"},  // only absolute settings count
        {nullptr, nullptr, "/r", "/r/tallyleaf"},
        {nullptr, "", nullptr, ""},
    };
    // All three variables are set for each case and restored in reverse order when the iteration
    // ends.
    for (const Case& c : cases) {
        const EnvironmentVariable cache("XDG_CACHE_HOME", c.cache);
        const EnvironmentVariable home("HOME", c.home);
        const EnvironmentVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(defaultProfileRoot(), c.root)
            << (c.cache ? c.cache : "-") << " " << (c.home ? c.home : "-") << " "
            << (c.runtime ? c.runtime : "-");
    }
    // An empty root, the result of the last case, must be refused by acquire.
    EXPECT_EQ(acquireFailure(""), SpreadsheetFailure::profileFolderUnusable);
}

// Creating a folder under /proc fails; EXPECT_THROW accepts std::runtime_error or any type derived
// from it.
TEST(OfficeProfileTest, AFolderThatCannotBeMadeIsAnError) {
    EXPECT_THROW(OfficeProfile::acquire("/proc/tallyleaf-profiles", kProgramDir),
                 std::runtime_error);
}

}  // namespace
}  // namespace tallyleaf
