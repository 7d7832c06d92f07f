#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ledger/file_replacement.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {
namespace {

// Whichever step ends a scratch file, nothing is left beside the target but the target: the old
// one, or the new one once put in place.
TEST(ScratchFileTest, LeavesOnlyTheTargetWhicheverStepEndsIt) {
    struct Case {
        const char* name;
        std::function<bool(ScratchFile&, const std::string& target)> steps;
        bool placed;
    };
    const auto write = [](ScratchFile& file) {
        return writeAt(file.fd(), "new", 0) && file.flush();
    };
    const std::vector<Case> cases{
        {"dropped once written",
         [&](ScratchFile& file, const std::string&) { return write(file) && false; }, false},
        {"the rename refused",
         [&](ScratchFile& file, const std::string& target) {
             return write(file) && file.putInPlace(target + ".missing/x");
         },
         false},
        {"a folder took its name",
         [](ScratchFile& file, const std::string&) {
             std::filesystem::remove(file.path());
             std::filesystem::create_directory(file.path());
             return false;
         },
         false},
        {"put in place",
         [&](ScratchFile& file, const std::string& target) {
             return write(file) && file.putInPlace(target);
         },
         true},
        {"moved before it is put in place",
         [&](ScratchFile& file, const std::string& target) {
             // Those moved from go first, as a save's retry loop lets them go.
             ScratchFile kept;
             {
                 ScratchFile constructed = std::move(file);
                 ScratchFile assigned(std::move(constructed));
                 kept = std::move(assigned);
             }
             return write(kept) && kept.putInPlace(target);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDirectory folder;
        const std::string target = folder.file("帳簿.tlyb");
        writeWholeFile(target, "old");
        {
            ScratchFile file;
            ASSERT_TRUE(file.create(folder.file(".帳簿.tlyb.")));
            EXPECT_EQ(c.steps(file, target), c.placed);
        }
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"帳簿.tlyb"});
        EXPECT_EQ(readWholeFile(target), c.placed ? "new" : "old");
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        // Made for this user alone; whoever puts it in place gives it the permissions it needs.
        if (c.placed) {
            EXPECT_EQ(status.st_mode & 0777, 0600U);
        }
    }
}

}  // namespace
}  // namespace tallyleaf::testing
