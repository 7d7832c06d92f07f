// What an output run leaves behind: saved files where asked and nowhere else, templates never
// written, printing only on the named queue and only the one sheet, PDFs of the chosen sheets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/spreadsheet_error.h"
#include "tests/spreadsheet/libreoffice/office_test_support.h"

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::readWholeFile;
using testing::ScratchDirectory;

// One office for all of these: none of them leaves it in a state the next one minds.
class OfficeOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { office_ = testing::startOffice(); }
    static void TearDownTestSuite() { office_.reset(); }
    void SetUp() override {
        if (!office_) GTEST_SKIP() << "no office";
    }

    static LibreOfficeApplication& office() { return *office_; }

    // A small workbook: one sheet a page, each naming itself.
    static void makeWorkbook(const std::vector<std::string>& sheetTexts) {
        office().newWorkbook();
        for (std::size_t i = 0; i < sheetTexts.size(); ++i) {
            const int sheet = static_cast<int>(i) + 1;
            if (sheet > 1) office().insertSheet(sheet, "シート" + std::to_string(sheet));
            CellBlock text(1, 1);
            text.at(0, 0) = sheetTexts[i];
            office().writeValues(sheet, 1, 1, text);
        }
    }

    static std::unique_ptr<LibreOfficeApplication> office_;
    ScratchDirectory folder_;
};

std::unique_ptr<LibreOfficeApplication> OfficeOutputTest::office_;

TEST_F(OfficeOutputTest, SaveReplacesAFileAsANewFileWouldBe) {
    const fs::path path = folder_ / "出力.xls";
    std::ofstream(path) << "old contents";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    makeWorkbook({"新しい"});
    office().saveAs(path.string());

    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"出力.xls"});
    EXPECT_EQ(readWholeFile(path).substr(0, 4), std::string("\xD0\xCF\x11\xE0"));  // an OLE file
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(OfficeOutputTest, SaveNeverWritesThroughALinkPlantedBesideTheTarget) {
    const ScratchDirectory elsewhere;
    const fs::path victim = elsewhere / "someone else's";
    testing::writeWholeFile(victim, "not ours to change");
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
    // Links at the names saving once wrote to first, which anyone could work out.
    for (int n = 0; n < 64; ++n) {
        fs::create_symlink(victim, folder_ / (".出力.xls.tallyleaf-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(n) + ".tmp"));
    }
    makeWorkbook({"保存"});
    office().saveAs((folder_ / "出力.xls").string());

    EXPECT_TRUE(readWholeFile(victim) == "not ours to change") << "written through a link";
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readWholeFile(folder_ / "出力.xls").substr(0, 4), std::string("\xD0\xCF\x11\xE0"));
    for (const std::string& name : folder_.entries()) {
        EXPECT_TRUE(name == "出力.xls" || fs::is_symlink(folder_ / name)) << name;
    }
    EXPECT_EQ(folder_.entries().size(), 65U);  // the links and the workbook, nothing left over
}

TEST_F(OfficeOutputTest, ATemplateThatIsNoWorkbookIsRefusedAndTheOfficeCarriesOn) {
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases{
        {"a text file", "日付,借方,貸方\n2004/04/01,現金,売上高\n"},
        // Passes the check made before the office starts; only the office can tell.
        {"a compound file's signature on text", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                                    "日付,借方,貸方\n" + std::string(4096, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / "siwake.xls";
        testing::writeWholeFile(path, c.content);
        try {
            office().openTemplate(path.string());
            ADD_FAILURE() << "opened";
        } catch (const SpreadsheetError& error) {
            EXPECT_EQ(error.failure(), SpreadsheetFailure::templateNotWorkbook) << error.what();
            EXPECT_EQ(error.subject(), path.string());
        }
    }
    makeWorkbook({"次"});
    EXPECT_EQ(office().sheetCount(), 1);
}

TEST_F(OfficeOutputTest, SaveWhereNothingCanBeWrittenIsCannotWriteAndLeavesNothing) {
    makeWorkbook({"保存できない"});
    fs::create_directory(folder_ / "a folder.xls");
    struct Case {
        const char* name;
        fs::path path;
    };
    const std::vector<Case> cases{
        {"no such folder", folder_ / "missing" / "out.xls"},
        {"a folder in the way", folder_ / "a folder.xls"},
        {"a file system that takes no files", "/proc/tallyleaf-out.xls"},
        // Saving beside it and renaming would put a file in the device's place.
        {"a device", "/dev/full"},
    };
    for (const auto& c : cases) {
        try {
            office().saveAs(c.path.string());
            ADD_FAILURE() << c.name << ": saved";
        } catch (const SpreadsheetError& error) {
            EXPECT_EQ(error.failure(), SpreadsheetFailure::cannotWrite) << c.name;
            EXPECT_EQ(error.subject(), c.path.string()) << c.name;
        }
    }
    EXPECT_FALSE(fs::exists("/proc/tallyleaf-out.xls"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"a folder.xls"});
    EXPECT_TRUE(fs::is_empty(folder_ / "a folder.xls"));
    // The office is still there for the next save.
    office().saveAs((folder_ / "ok.xls").string());
    EXPECT_TRUE(fs::exists(folder_ / "ok.xls"));
}

// A small file system of its own at `folder`, filled to the last byte with a file beside what
// is already there. Needs the right to mount (the tests run as root in the container).
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) : folder_(folder) {
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
            error_ = std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

    // True once a write has failed for want of space.
    bool fill() const {
        const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string error_;
};

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(OfficeOutputTest, AnOutputThatFailsOnAFullDiskLeavesTheFolderAsItWas) {
    const fs::path folder = folder_ / "full";
    fs::create_directory(folder);
    const FullDisk disk(folder);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system: " << disk.error();
    testing::writeWholeFile(folder / "出力.xls", "old workbook");
    testing::writeWholeFile(folder / "出力.pdf", "old pages");
    ASSERT_TRUE(disk.fill());
    const std::vector<std::string> before = namesIn(folder);

    makeWorkbook({"満杯", "二枚目"});
    struct Case {
        const char* name;
        fs::path target;
        std::function<void(const std::string&)> output;
    };
    const std::vector<Case> cases{
        {"a saved workbook", folder / "出力.xls",
         [](const std::string& path) { office().saveAs(path); }},
        {"a PDF", folder / "出力.pdf",
         [](const std::string& path) { office().exportPdf(1, 2, path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = readWholeFile(c.target);
        try {
            c.output(c.target.string());
            ADD_FAILURE() << "written";
        } catch (const SpreadsheetError& error) {
            EXPECT_EQ(error.failure(), SpreadsheetFailure::cannotWrite) << error.what();
            EXPECT_EQ(error.subject(), c.target.string());
        }
        // The office's lock file for the file it wrote is gone with that file.
        EXPECT_EQ(namesIn(folder), before);
        EXPECT_EQ(readWholeFile(c.target), old);
    }
}

TEST_F(OfficeOutputTest, AFilledAndSavedTemplateStaysByteForByteAsItWas) {
    const fs::path templatePath = folder_ / "template.xls";
    makeWorkbook({"ひな形", "二枚目"});
    office().saveAs(templatePath.string());
    const std::string before = readWholeFile(templatePath);
    const auto modified = fs::last_write_time(templatePath);

    office().openTemplate(templatePath.string());
    CellBlock values(2, 2);
    values.at(0, 0) = std::string("記入");
    values.at(1, 1) = 42.0;
    office().writeValues(1, 2, 1, values);
    office().copySheetAfterItself(1);
    office().saveAs((folder_ / "filled.xls").string());
    // Closing a filled template without saving never writes it back either.
    office().openTemplate(templatePath.string());
    office().writeValues(1, 5, 1, values);
    office().newWorkbook();  // closes the template

    EXPECT_EQ(readWholeFile(templatePath), before);
    EXPECT_EQ(fs::last_write_time(templatePath), modified);
    // No lock file or temporary beside it.
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"filled.xls", "template.xls"}));
}

TEST_F(OfficeOutputTest, AnUnknownPrinterIsRefusedAndNothingPrints) {
    makeWorkbook({"一", "二"});
    const std::string name = "TallyleafNoSuchQueue";
    try {
        office().print(2, name);
        ADD_FAILURE() << "printed";
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::unknownPrinter);
        EXPECT_EQ(error.subject(), name);
    }
    // Both sheets are shown again: a save keeps them visible.
    office().saveAs((folder_ / "after.xls").string());
    EXPECT_EQ(office().sheetCount(), 2);
}

TEST_F(OfficeOutputTest, RefusedCallsAreOperationFailedAndTheOfficeCarriesOn) {
    makeWorkbook({"一", "二"});
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const CellBlock one(1, 1);
    const std::vector<Case> cases{
        {"a sheet after the last", [&] { office().writeValues(3, 1, 1, one); }},
        {"sheet 0", [&] { office().readValue(0, 1, 1); }},
        {"row 0", [&] { office().setShrinkToFit(1, CellRange::rows(0, 2, 1, 1)); }},
        {"a range upside down", [&] { office().merge(1, CellRange::rows(3, 2, 1, 1)); }},
        {"past the last column", [&] { office().setIndent(1, CellRange::cell(1, 20000)); }},
        {"a taken sheet name", [&] { office().renameSheet(2, office().sheetName(1)); }},
        {"a malformed number format",
         [&] { office().setNumberFormat(1, CellRange::cell(1, 1), "0["); }},
        {"a sheet inserted past the end", [&] { office().insertSheet(9, "九"); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SpreadsheetError& error) {
            EXPECT_EQ(error.failure(), SpreadsheetFailure::operationFailed) << c.name;
        }
    }
    EXPECT_EQ(office().sheetCount(), 2);
    EXPECT_EQ(office().sheetName(2), "シート2");
    EXPECT_EQ(office().readValue(1, 1, 1), CellValue(std::string("一")));
}

std::string commandOutput(const std::string& command) {
    FILE* output = ::popen(command.c_str(), "r");
    if (!output) return {};
    std::string text;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, output))
        text.append(buffer, read);
    ::pclose(output);
    return text;
}

int pdfPageCount(const fs::path& pdf) {
    std::istringstream lines(commandOutput("pdfinfo '" + pdf.string() + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    }
    return -1;
}

TEST_F(OfficeOutputTest, PdfHoldsTheChosenSheetsPagesAndLeavesTheWorkbookAsItWas) {
    // Sheet 2 fills two pages, the others one each: the pages tell which sheets are in.
    makeWorkbook({"シート一", "シート二", "シート三", "シート四"});
    CellBlock text(1, 1);
    text.at(0, 0) = std::string("二の続き");
    office().writeValues(2, 80, 1, text);
    const fs::path pdf = folder_ / "出力.pdf";
    std::ofstream(pdf) << "old contents";

    office().exportPdf(2, 3, pdf.string());
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"出力.pdf"});
    EXPECT_EQ(pdfPageCount(pdf), 3);
    const std::string inside = commandOutput("pdftotext '" + pdf.string() + "' -");
    for (const char* wanted : {"シート二", "二の続き", "シート三"})
        EXPECT_NE(inside.find(wanted), std::string::npos) << wanted;
    for (const char* unwanted : {"シート一", "シート四"})
        EXPECT_EQ(inside.find(unwanted), std::string::npos) << unwanted;

    // The other sheets are shown again: the next export of them finds them.
    office().exportPdf(4, 4, pdf.string());
    EXPECT_NE(commandOutput("pdftotext '" + pdf.string() + "' -").find("シート四"),
              std::string::npos);

    // A failed export leaves the file as it was and nothing beside it.
    const std::string before = readWholeFile(pdf);
    try {
        office().exportPdf(1, 1, (folder_ / "missing" / "out.pdf").string());
        ADD_FAILURE() << "exported into a folder that is not there";
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::cannotWrite);
    }
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"出力.pdf"});
    EXPECT_EQ(readWholeFile(pdf), before);
}

// Needs the private CUPS daemon of the office tests (tests/spreadsheet/office_tests.cmake).
TEST_F(OfficeOutputTest, PrintsOnlyTheChosenSheetOnTheNamedQueue) {
    const char* printer = std::getenv("TALLYLEAF_TEST_PRINTER");
    const char* pdfFolder = std::getenv("TALLYLEAF_TEST_PDF_DIR");
    if (!printer || !pdfFolder) GTEST_SKIP() << "no test printer";
    // The office sees only the queues of a daemon that ran before it started.
    auto printing = testing::startOffice();
    printing->newWorkbook();
    // The sheet to print fills one page, the others two each: the page count tells which
    // sheets printed (the PDFs of the queue keep no text to look for).
    CellBlock text(1, 1);
    for (int sheet = 1; sheet <= 3; ++sheet) {
        if (sheet > 1) printing->insertSheet(sheet, "P" + std::to_string(sheet));
        text.at(0, 0) = "シート" + std::to_string(sheet);
        printing->writeValues(sheet, 1, 1, text);
        if (sheet != 2) printing->writeValues(sheet, 80, 1, text);
    }
    std::error_code error;
    fs::create_directories(pdfFolder, error);
    std::vector<fs::path> before;
    for (const auto& entry : fs::directory_iterator(pdfFolder, error)) before.push_back(entry);

    printing->print(2, printer);
    printing->quit();

    fs::path printed;
    for (int wait = 0; wait < 300 && printed.empty(); ++wait) {
        std::this_thread::sleep_for(100ms);
        for (const auto& entry : fs::directory_iterator(pdfFolder, error)) {
            if (entry.path().extension() == ".pdf" &&
                std::find(before.begin(), before.end(), entry.path()) == before.end())
                printed = entry.path();
        }
    }
    ASSERT_FALSE(printed.empty()) << "no PDF in " << pdfFolder;
    std::this_thread::sleep_for(500ms);  // let the backend finish writing it
    EXPECT_EQ(pdfPageCount(printed), 1);
}

}  // namespace
}  // namespace tallyleaf
