// The file the office saves a workbook into: a fresh one under a random name, taken into place
// only when it is what was written.
#include "spreadsheet/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "spreadsheet/spreadsheet_error.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::ScratchDirectory;
using testing::writeWholeFile;

// Uses lstat, so a link reports its own type rather than that of its target. If the call fails,
// the failure is recorded, and the zero-filled status gives mode 0, which fails the mode checks
// that follow.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// Checks that two outputs for the same target get different paths in the target's folder, each
// named with a leading dot plus the target's name plus a dot. Each is already a regular file with
// mode 0600 as soon as it is constructed, and both are gone once they are destroyed without a
// commit.
TEST(OutputFileTest, EachSaveGetsAFileOfItsOwnUnderARandomNameBesideTheTarget) {
    const ScratchDirectory folder;
    const std::string target = folder.file("出力.xls");
    {
        const OutputFile first(target);
        const OutputFile second(target);
        EXPECT_NE(first.path(), second.path());
        for (const OutputFile* file : {&first, &second}) {
            const fs::path path = file->path();
            EXPECT_EQ(path.parent_path(), folder.path());
            EXPECT_TRUE(path.filename().string().starts_with(".出力.xls.")) << path;
            // Made by us, so nobody else's file or link can stand there.
            EXPECT_TRUE(S_ISREG(modeOf(path)));
            EXPECT_EQ(modeOf(path) & 0777, 0600);
        }
    }
    EXPECT_TRUE(folder.entries().empty());  // neither was committed
}

// Checks that a commit replaces the old content of the target and leaves no temporary name behind.
// The mode must be the one a newly created file would get under the current umask: with umask 022,
// that is 0644.
TEST(OutputFileTest, CommitPutsTheWrittenFileInPlaceAsANewFileWouldBe) {
    const ScratchDirectory folder;
    const std::string target = folder.file("出力.xls");
    writeWholeFile(target, "old workbook");
    OutputFile output(target);
    writeWholeFile(output.path(), "new workbook");
    output.commit();

    EXPECT_EQ(readWholeFile(target), "new workbook");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"出力.xls"});
    // The umask can only be read by setting it, so the old mask is put straight back on the next
    // line.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(modeOf(target) & 0777, 0666 & ~mask);
}

// Checks four ways the temporary path can differ from the file the output made: left empty, or
// replaced by a link, by a folder, or by nothing. In each case the commit must fail with
// cannotWrite naming the target. Afterward the old target must be unchanged, nothing else may be
// left in the folder, and the file a link points at must keep both its content and its mode.
TEST(OutputFileTest, OnlyAWrittenFileIsTakenAndTheTargetStaysAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const std::string& elsewhere)> replace;
    };
    const std::vector<Case> cases{
        {"nothing was written", [](const std::string&, const std::string&) {}},
        {"a link took its place",
         [](const std::string& path, const std::string& elsewhere) {
             fs::remove(path);
             fs::create_symlink(elsewhere, path);
         }},
        {"a folder took its place",
         [](const std::string& path, const std::string&) {
             fs::remove(path);
             fs::create_directory(path);
         }},
        {"it was removed", [](const std::string& path, const std::string&) { fs::remove(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDirectory folder;
        const ScratchDirectory other;
        const std::string target = folder.file("出力.xls");
        const std::string elsewhere = other.file("someone else's.xls");
        writeWholeFile(target, "old workbook");
        writeWholeFile(elsewhere, "not ours to change");
        // Set to 0600 so that a mode change made through the link would show up in the last check.
        fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
        {
            OutputFile output(target);
            c.replace(output.path(), elsewhere);
            try {
                output.commit();
                ADD_FAILURE() << "committed";
            } catch (const SpreadsheetError& error) {
                EXPECT_EQ(error.failure(), SpreadsheetFailure::cannotWrite);
                EXPECT_EQ(error.subject(), target);
            }
        }
        EXPECT_EQ(readWholeFile(target), "old workbook");
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"出力.xls"});
        EXPECT_EQ(readWholeFile(elsewhere), "not ours to change");
        EXPECT_EQ(modeOf(elsewhere) & 0777, 0600);
    }
}

// The lock file LibreOffice makes beside the file it writes, which it leaves on a full disk.
fs::path officeLockOf(const std::string& written) {
    const fs::path path(written);
    return path.parent_path() / (".~lock." + path.filename().string() + "#");
}

// Checks that in all three endings the lock file made for the temporary path is removed, while the
// lock named after the target itself is kept. The target holds the old or the new content
// depending on whether the commit went through.
TEST(OutputFileTest, TheOfficesLockFileForTheWrittenFileGoesWithTheOutput) {
    struct Case {
        const char* name;
        std::function<void(OutputFile&)> end;
        const char* target;
    };
    const std::vector<Case> cases{
        {"never committed", [](OutputFile&) {}, "old workbook"},
        {"commit refused", [](OutputFile& output) { EXPECT_ANY_THROW(output.commit()); },
         "old workbook"},
        {"committed",
         [](OutputFile& output) {
             writeWholeFile(output.path(), "new workbook");
             output.commit();
         },
         "new workbook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDirectory folder;
        const std::string target = folder.file("出力.xls");
        writeWholeFile(target, "old workbook");
        // The user's own office editing the target locks it under its name: not ours.
        const std::string usersLock = ".~lock.出力.xls#";
        writeWholeFile(folder / usersLock, "someone,host,user,date,path");
        {
            OutputFile output(target);
            writeWholeFile(officeLockOf(output.path()), "");
            c.end(output);
        }
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{usersLock, "出力.xls"}));
        EXPECT_EQ(readWholeFile(target), c.target);
    }
}

// Checks that a link placed at the temporary file's lock name survives the output's destruction
// with its target untouched. The temporary file itself is removed, so the link is the only entry
// left in the folder.
TEST(OutputFileTest, ALinkAtTheOfficesLockNameIsNeitherFollowedNorRemoved) {
    const ScratchDirectory folder;
    const ScratchDirectory other;
    const std::string elsewhere = other.file("someone else's");
    writeWholeFile(elsewhere, "not ours to change");
    fs::path link;
    {
        OutputFile output(folder.file("出力.xls"));
        link = officeLockOf(output.path());
        fs::create_symlink(elsewhere, link);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{link.filename().string()});
    EXPECT_EQ(readWholeFile(elsewhere), "not ours to change");
}

// /proc takes no new regular files, so construction alone must already throw cannotWrite with the
// target as the subject.
TEST(OutputFileTest, AFolderThatTakesNoFilesIsCannotWrite) {
    const std::string target = "/proc/tallyleaf-出力.xls";
    try {
        const OutputFile output(target);
        ADD_FAILURE() << "made " << output.path();
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::cannotWrite);
        EXPECT_EQ(error.subject(), target);
    }
}

}  // namespace
}  // namespace tallyleaf
