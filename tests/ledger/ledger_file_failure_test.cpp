// A save that fails anywhere leaves the old file as it was and no stray file beside it; files
// that are no ledger to open or replace are refused without waiting on them.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ledger/ledger_file.h"
#include "ledger/ledger_messages.h"
#include "tests/support/in_child.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;
using testing::exitCodeInChild;
using testing::LedgerBuilder;

// Reads every byte, padding and zero bytes included, so comparisons with an old file see any
// change at all.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two accounts and one row per day from the first of the month, all for the same amount, so the
// row count is what sets a save's length.
LedgerDocument smallLedger(int rows) {
    LedgerBuilder builder;
    builder.company("失敗商店").account("101", "現金", "資産").account("401", "売上", "収益");
    for (int i = 1; i <= rows; ++i) {
        builder.entry("2004/05/" + std::to_string(i), "現金", "売上", "1,000", "売上計上");
    }
    return builder.build();
}

class LedgerFileFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the pattern string becomes the directory's real
        // name; each test gets its own folder with book.tlyb inside it.
        std::string pattern = (fs::temp_directory_path() / "ledger_file_failure.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "book.tlyb").string();
    }
    // remove_all also clears any temporary files a failing or killed save left beside the ledger.
    void TearDown() override { fs::remove_all(dir_); }

    // An existing ledger with more rows than the one that will fail to replace it.
    std::string existingFile() {
        // Eight rows make the old file 1008 records long, so it cannot be mistaken for any
        // three-row save over it.
        auto old = smallLedger(8);
        EXPECT_EQ(saveLedgerFile(old, path_).status, SaveStatus::saved);
        return fileBytes(path_);
    }

    // Names come in directory order, so tests that allow more than one name compare them as sets.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path dir_;
    std::string path_;
};

// A label for SCOPED_TRACE paired with the fault hooks handed to saveLedgerFile.
struct FaultCase {
    const char* name;
    SaveFaults faults;
};

// Each case sets one hook: the first member, failWrite, is given a byte offset and answers whether
// that write fails; the second and third take nothing and fail the save at sync and at rename. The
// middle case fails at the first offset at or past 150000, inside the 1003 × 252 = 252756 bytes of
// a three-row ledger.
std::vector<FaultCase> faultCases() {
    return {
        {"before the first byte", {[](std::size_t) { return true; }, {}, {}}},
        {"in the middle of the records", {[](std::size_t n) { return n >= 150000; }, {}, {}}},
        {"at sync", {{}, [] { return true; }, {}}},
        {"at rename", {{}, {}, [] { return true; }}},
    };
}

// The same folder serves every case, so a stray file or a changed old file left by one case also
// fails every case after it.
TEST_F(LedgerFileFailureTest, FailedSaveLeavesTheOldFileAlone) {
    const auto old = existingFile();
    for (const auto& c : faultCases()) {
        SCOPED_TRACE(c.name);
        auto document = smallLedger(3);
        document.setCurrentPath("/previous.tlyb");
        const auto result = saveLedgerFile(document, path_, c.faults);
        EXPECT_EQ(result.status, SaveStatus::failed);
        EXPECT_EQ(fileBytes(path_), old);
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"book.tlyb"});
        EXPECT_EQ(document.currentPath(), "/previous.tlyb");
    }
}

// With no old file, a failure at any point must leave an empty folder and a document with no
// current path.
TEST_F(LedgerFileFailureTest, FailedSaveOfANewFileLeavesNothing) {
    for (const auto& c : faultCases()) {
        SCOPED_TRACE(c.name);
        auto document = smallLedger(3);
        EXPECT_EQ(saveLedgerFile(document, path_, c.faults).status, SaveStatus::failed);
        EXPECT_TRUE(filesInDir().empty());
        EXPECT_EQ(document.currentPath(), "");
    }
}

// The hook records every offset it is asked about: two or more calls show the save writes in
// pieces, and a last offset of at least 150000 but under 252756 shows the failure came partway
// through a three-row ledger.
TEST_F(LedgerFileFailureTest, WritesInPiecesSoAFailureCanComeMidway) {
    std::vector<std::size_t> offsets;
    SaveFaults faults;
    faults.failWrite = [&offsets](std::size_t n) {
        offsets.push_back(n);
        return n >= 150000;
    };
    auto document = smallLedger(3);
    EXPECT_EQ(saveLedgerFile(document, path_, faults).status, SaveStatus::failed);
    ASSERT_GE(offsets.size(), 2u);
    EXPECT_GE(offsets.back(), 150000u);
    EXPECT_LT(offsets.back(), 1003u * 252);
}

// 🍣 has no code page 932 form, so the save must say unencodable before its first write; the hook
// would set touched if it were ever asked.
TEST_F(LedgerFileFailureTest, UnencodableTextWritesNothing) {
    const auto old = existingFile();
    auto document = smallLedger(3);
    document.company.companyName = "株式会社🍣";
    bool touched = false;
    SaveFaults faults;
    faults.failWrite = [&touched](std::size_t) {
        touched = true;
        return false;
    };
    const auto result = saveLedgerFile(document, path_, faults);
    EXPECT_EQ(result.status, SaveStatus::unencodable);
    EXPECT_FALSE(touched);
    EXPECT_EQ(fileBytes(path_), old);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"book.tlyb"});
    EXPECT_EQ(document.currentPath(), "");
}

TEST_F(LedgerFileFailureTest, ARealWriteErrorLeavesTheOldFileAlone) {
    const auto old = existingFile();
    // A file size limit below the new file makes write() fail with EFBIG part of the way in.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past this limit fails with EFBIG instead of killing the
        // child; 100000 bytes is well under the 252756 a three-row save needs, and exit code 2
        // marks a limit that could not be set.
        const rlimit limit{100000, 100000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        auto document = smallLedger(3);
        // _exit skips the exit handlers and destructors the child inherited from the test process;
        // the only result is its exit code.
        const auto result = saveLedgerFile(document, path_);
        ::_exit(result.status == SaveStatus::failed && document.currentPath().empty() ? 0 : 1);
    }
    int status = 0;
    // The child's exit code carries its own checks; the parent then checks the old file and the
    // folder itself.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileBytes(path_), old);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"book.tlyb"});
}

// The folder "none" does not exist, so the save fails, and a failed save must not move the current
// path to the new name.
TEST_F(LedgerFileFailureTest, FailedSaveIntoAMissingFolderLeavesCurrentPath) {
    auto document = smallLedger(1);
    document.setCurrentPath("/previous.tlyb");
    EXPECT_EQ(saveLedgerFile(document, (dir_ / "none" / "book.tlyb").string()).status,
              SaveStatus::failed);
    EXPECT_EQ(document.currentPath(), "/previous.tlyb");
}

TEST_F(LedgerFileFailureTest, FailedOpenLeavesTheDocumentAlone) {
    auto file = existingFile();
    // The header promises eight rows; the sixth is where the file now ends.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << file.substr(0, 1005 * 252 + 100);
    // The document differs from the file and carries a path, so any partial load or any change of
    // path breaks the equality.
    auto document = smallLedger(2);
    document.setCurrentPath("/previous.tlyb");
    const auto before = document;
    EXPECT_EQ(openLedgerFile(document, path_), OpenStatus::openFailed);
    EXPECT_EQ(document, before);
}

// Opening a FIFO for reading waits for a writer that never comes; the calls run in a child so
// that a hang fails the test instead of stopping it.
TEST_F(LedgerFileFailureTest, AFifoIsNeitherOpenedNorReplaced) {
    // The FIFO takes the ledger's own name, so both the open and the save meet it at path_.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
    const int opened = exitCodeInChild([this] {
        auto document = smallLedger(1);
        const auto before = document;
        const auto status = openLedgerFile(document, path_);
        return status == OpenStatus::openFailed && document == before ? 0 : 1;
    });
    EXPECT_EQ(opened, 0);

    // lstat shows the name still a FIFO, so no rename put a regular file in its place, and the
    // folder shows no temporary file left beside it.
    const int saved = exitCodeInChild([this] {
        auto document = smallLedger(1);
        return saveLedgerFile(document, path_).status == SaveStatus::failed ? 0 : 1;
    });
    EXPECT_EQ(saved, 0);
    struct stat status {};
    ASSERT_EQ(::lstat(path_.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"book.tlyb"});
}

TEST_F(LedgerFileFailureTest, AReadOnlyLedgerIsNotReplaced) {
    const auto old = existingFile();
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    // Root may write any file, so as root the refusal is seen by a child that gives root up; the
    // folder stays writable for it, so that only the check stands in the rename's way.
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        // As root, 0777 on the folder lets the unprivileged child create and rename a temporary
        // file, and giving the file to nobody lets root's later save show that the owner is kept.
        ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
        ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
    }
    const int refused = exitCodeInChild([&] {
        // Groups, then gid, then uid: once the uid is given up the process can no longer change
        // its groups or gid. Exit code 2 marks a failed drop; 1, 3 and 4 tell which check failed.
        if (root &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            return 2;
        }
        auto document = smallLedger(3);
        document.setCurrentPath("/previous.tlyb");
        const auto result = saveLedgerFile(document, path_);
        if (result.status != SaveStatus::readOnly) return 1;
        if (noticeFor(result).text != messages::kReadOnlyLedger) return 3;
        return document.currentPath() == "/previous.tlyb" ? 0 : 4;
    });
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(fileBytes(path_) == old) << "the read-only file was replaced";
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"book.tlyb"});

    if (root) {
        // Root may write it, so root's save goes through, keeping the owner and the mode.
        auto document = smallLedger(3);
        EXPECT_EQ(saveLedgerFile(document, path_).status, SaveStatus::saved);
        struct stat status {};
        ASSERT_EQ(::stat(path_.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0444u);
        EXPECT_EQ(status.st_uid, kNobody);
        EXPECT_FALSE(fileBytes(path_) == old) << "root's save wrote nothing";
    }
}

// Saves killed midway leave their temporary files; the next save of the same ledger removes them.
TEST_F(LedgerFileFailureTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
    // Called only to put an old ledger in place; its bytes are not needed here.
    existingFile();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveFaults faults;
        // The call at offset 0 lets the save start its file; the next call kills the process
        // before any cleanup can run, so the temporary file stays.
        faults.failWrite = [](std::size_t written) {
            if (written > 0) ::raise(SIGKILL);
            return false;
        };
        auto document = smallLedger(3);
        saveLedgerFile(document, path_, faults);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // book.tlyb and the temporary file of the killed save.
    ASSERT_EQ(filesInDir().size(), 2u);

    auto document = smallLedger(3);
    EXPECT_EQ(saveLedgerFile(document, path_).status, SaveStatus::saved);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"book.tlyb"});
}

TEST_F(LedgerFileFailureTest, ASaveInProgressKeepsItsTemporaryFile) {
    existingFile();
    // midway tells the parent the child is partway through; finish holds the child until the
    // parent closes its write end.
    int midway[2];
    int finish[2];
    ASSERT_EQ(::pipe(midway), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        ::close(midway[0]);
        ::close(finish[1]);
        SaveFaults faults;
        // Stops halfway until the test lets it go on, then fails, removing its own file.
        faults.failWrite = [&](std::size_t written) {
            if (written == 0) return false;
            char c = 'x';
            // Once the parent closes finish[1], read returns 0 for end of file, which is not below
            // 0, so the child goes on and the hook fails the save.
            if (::write(midway[1], &c, 1) != 1 || ::read(finish[0], &c, 1) < 0) ::_exit(2);
            return true;
        };
        auto document = smallLedger(3);
        ::_exit(saveLedgerFile(document, path_, faults).status == SaveStatus::failed ? 0 : 1);
    }
    ::close(midway[1]);
    ::close(finish[0]);
    char c = 0;
    // Blocks until the child is partway, so its temporary file exists when the folder is listed.
    ASSERT_EQ(::read(midway[0], &c, 1), 1);
    const auto whileWriting = filesInDir();
    ASSERT_EQ(whileWriting.size(), 2u);

    // A five-row save runs while the child's temporary file is open; afterwards the folder must
    // hold the same names, so the running save's file was not swept and the new save left no file
    // of its own.
    auto document = smallLedger(5);
    const auto status = saveLedgerFile(document, path_).status;
    const auto afterSave = filesInDir();
    ::close(finish[1]);
    // finish[1] is closed just before this, so the child's read returns and the child can finish
    // before waitpid waits on it.
    int exited = 0;
    ASSERT_EQ(::waitpid(child, &exited, 0), child);
    ::close(midway[0]);

    EXPECT_EQ(status, SaveStatus::saved);
    EXPECT_EQ(std::set<std::string>(afterSave.begin(), afterSave.end()),
              std::set<std::string>(whileWriting.begin(), whileWriting.end()));
    ASSERT_TRUE(WIFEXITED(exited));
    EXPECT_EQ(WEXITSTATUS(exited), 0);
    // The child's failing save removed its own temporary file, leaving only the ledger.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"book.tlyb"});
}

// Other files beside a ledger start with its name too: only a temporary file of its own saves
// goes, and only when nothing holds it locked.
TEST_F(LedgerFileFailureTest, SweepsOnlyTheLedgersOwnUnlockedTemporaryFiles) {
    existingFile();
    struct Entry {
        const char* name;
        bool removed;
    };
    // Only .book.tlyb.Ab3xYz is expected to go: a leading dot, the ledger's name, a dot and six
    // letters or digits, in an unlocked regular file. The others differ in length, in a hyphen, in
    // the ledger's name, in the missing leading dot or in being locked.
    const Entry files[] = {
        {".book.tlyb.Ab3xYz", true},    {".book.tlyb.lock", false},
        {".book.tlyb.recovery", false}, {".book.tlyb.Ab3xY", false},
        {".book.tlyb.Ab3xYz7", false},  {".book.tlyb.Ab-xYz", false},
        {".other.tlyb.Ab3xYz", false},  {"book.tlyb.Ab3xYz", false},
        {".book.tlyb.Held01", false},  // locked below, as a save in progress holds its file
    };
    for (const auto& f : files) std::ofstream(dir_ / f.name) << "partial";
    // A folder and a symlink with names of that same shape must stay as well.
    fs::create_directory(dir_ / ".book.tlyb.Dir123");
    fs::create_symlink(".other.tlyb.Ab3xYz", dir_ / ".book.tlyb.Lnk123");
    const int held = ::open((dir_ / ".book.tlyb.Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An exclusive lock taken without waiting, held on this descriptor until it is closed after
    // the save.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    auto document = smallLedger(3);
    EXPECT_EQ(saveLedgerFile(document, path_).status, SaveStatus::saved);
    ::close(held);

    const auto left = filesInDir();
    const std::set<std::string> remaining(left.begin(), left.end());
    for (const auto& f : files) EXPECT_EQ(remaining.count(f.name), f.removed ? 0u : 1u) << f.name;
    EXPECT_EQ(remaining.count(".book.tlyb.Dir123"), 1u);
    EXPECT_EQ(remaining.count(".book.tlyb.Lnk123"), 1u);
    // Nine files less the one removed, plus book.tlyb and the folder and the link, gives 11 names.
    EXPECT_EQ(remaining.size(), std::size(files) + 2);
}

}  // namespace
}  // namespace tallyleaf
