// Golden files for the built tallyleaf-report: each book under tests/cli/golden/ is saved as a
// ledger file and every case in its cases.txt must print exactly its expected file.
// TALLYLEAF_UPDATE_GOLDEN=1 writes the tool's output over the expected files instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/ledger_file.h"
#include "ledger/tax_code.h"
#include "tests/cli/process_runner.h"

namespace tallyleaf::cli {
namespace {

namespace fs = std::filesystem;
using tallyleaf::testing::readWholeFile;
using tallyleaf::testing::runProcess;
using tallyleaf::testing::ScratchDirectory;
using tallyleaf::testing::writeWholeFile;

using CsvRecord = std::vector<std::string>;

// RFC 4180 as the tool writes it; a record ends at LF or CRLF outside quotes.
std::vector<CsvRecord> parseCsv(std::string_view text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    // True between an opening quote and its closing quote; while set, commas and line ends are
    // kept as field text.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                // A lone quote closes the quoted part; characters after it still join the same
                // field.
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            // std::exchange hands over the finished field and leaves an empty one for the next.
            record.push_back(std::exchange(field, {}));
        } else if (c == '\n') {
            record.push_back(std::exchange(field, {}));
            records.push_back(std::exchange(record, {}));
        } else if (c != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') {
            field += c;
        }
    }
    // Text without a final line end still yields its last record; text ending in a line end adds
    // no empty record, and empty text gives no records.
    if (!field.empty() || !record.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

// A book file's records, each checked to have `fields` fields.
std::vector<CsvRecord> readBookFile(const fs::path& path, std::size_t fields) {
    // A missing book file stops the test with its path in the message.
    if (!fs::exists(path)) throw std::runtime_error(path.string() + " is missing");
    auto records = parseCsv(readWholeFile(path));
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].size() != fields) {
            // Records are counted from 1, so i + 1 matches the file's line number only while no
            // quoted field spans several lines.
            throw std::runtime_error(path.string() + " line " + std::to_string(i + 1) + ": " +
                                     std::to_string(records[i].size()) + " fields, not " +
                                     std::to_string(fields));
        }
    }
    return records;
}

// company.csv holds one record (name, closing period, fiscal year); accounts.csv and journal.csv
// are what the accounts and journal reports print, stored keys, 取引先, 登録番号 and 税区分
// included.
LedgerDocument readBook(const fs::path& folder) {
    LedgerDocument document;
    const auto company = readBookFile(folder / "company.csv", 3);
    if (company.size() != 1) throw std::runtime_error("company.csv must hold one record");
    document.company = {company[0][0], company[0][1], company[0][2]};
    std::vector<AccountRow> accounts;
    for (const auto& r : readBookFile(folder / "accounts.csv", 6)) {
        accounts.push_back({r[0], r[1], r[2], r[3], r[4], r[5]});
    }
    document.replaceChart(std::move(accounts));
    std::vector<JournalRow> rows;
    for (const auto& r : readBookFile(folder / "journal.csv", 10)) {
        // The tenth column holds the 税区分 label, which must map to a known tax code; an unknown
        // label throws with the label in the message.
        const auto taxCode = taxCodeFromLabel(r[9]);
        if (!taxCode) throw std::runtime_error("journal.csv: no 税区分 is labelled " + r[9]);
        // The first seven columns map one to one in order, and columns 8 and 9 together with the
        // tax code form one nested value.
        rows.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], {r[7], r[8], *taxCode}});
    }
    document.replaceJournal(std::move(rows));
    return document;
}

struct GoldenCase {
    // The 1-based line in cases.txt, kept so that failures point at the case.
    int lineNumber = 0;
    std::string expectedFile;  // stdout on exit 0, else stderr; the other stream must be empty
    int exitCode = 0;
    std::vector<std::string> arguments;  // "FILE" stands for the saved book

    std::string describe() const {
        std::string text =
            "cases.txt line " + std::to_string(lineNumber) + " (" + expectedFile + "):";
        for (const auto& argument : arguments) text += " " + argument;
        return text;
    }
};

// One case a line, as CSV: the expected file, the exit code, then the arguments. Blank lines and
// lines starting with # are skipped.
std::vector<GoldenCase> readCases(const fs::path& path) {
    if (!fs::exists(path)) throw std::runtime_error(path.string() + " is missing");
    std::vector<GoldenCase> cases;
    const std::string text = readWholeFile(path);
    int lineNumber = 0;
    // Lines are split on LF by hand; when the last line lacks one, find returns npos and std::min
    // clamps end to the text size.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        // start may pass text.size() here, which ends the loop.
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        // Each line is parsed on its own, so a quoted argument cannot span lines.
        CsvRecord fields = parseCsv(line).front();
        if (fields.size() < 3) {
            throw std::runtime_error(path.string() + " line " + std::to_string(lineNumber) +
                                     ": needs a file, an exit code and a command");
        }
        // std::stoi throws on an exit code that is not a number, which ends the test with an
        // exception.
        cases.push_back({lineNumber, fields[0], std::stoi(fields[1]),
                         CsvRecord(fields.begin() + 2, fields.end())});
    }
    return cases;
}

// Lines keep their line ends, shown escaped, so that a lost CR is visible.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        // end is one past the LF, or the text end when the last line has none, so each piece keeps
        // its own line end and a final unterminated line is still included; for example "a\r\nb"
        // gives "a\r\n" and "b".
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string visible(std::string_view line) {
    std::string shown;
    for (const char c : line) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string firstDifference(std::string_view expected, std::string_view actual) {
    const auto expectedLines = splitLines(expected);
    const auto actualLines = splitLines(actual);
    // The loop needs no bound: it returns at the first unequal line or when either side runs out,
    // so even equal inputs return once both end.
    for (std::size_t i = 0;; ++i) {
        const bool expectedEnds = i >= expectedLines.size();
        const bool actualEnds = i >= actualLines.size();
        if (!expectedEnds && !actualEnds && expectedLines[i] == actualLines[i]) continue;
        return "first difference at line " + std::to_string(i + 1) +
               "\n  expected: " + (expectedEnds ? "(end of output)" : visible(expectedLines[i])) +
               "\n  actual:   " + (actualEnds ? "(end of output)" : visible(actualLines[i]));
    }
}

bool updatingGoldenFiles() {
    const char* update = std::getenv("TALLYLEAF_UPDATE_GOLDEN");
    // Only the exact value "1" turns updating on; any other value, or none, compares as usual.
    return update != nullptr && std::string_view(update) == "1";
}

class GoldenReportTest : public ::testing::TestWithParam<std::string> {
protected:
    // The test parameter names a book folder under TALLYLEAF_GOLDEN_DIR.
    fs::path bookFolder() const { return fs::path(TALLYLEAF_GOLDEN_DIR) / GetParam(); }

    std::vector<std::string> commandLine(const GoldenCase& golden) const {
        std::vector<std::string> argv{TALLYLEAF_REPORT_BINARY};
        for (const auto& argument : golden.arguments) {
            // Only an argument that is exactly "FILE" is replaced, so a case can name the scratch
            // ledger without knowing its path.
            argv.push_back(argument == "FILE" ? ledgerPath_ : argument);
        }
        return argv;
    }

    void check(const GoldenCase& golden) const {
        const auto result = runProcess(commandLine(golden));
        const std::string where = GetParam() + ", " + golden.describe();
        // With the wrong exit code the streams say more than any comparison would.
        if (result.exitCode != golden.exitCode) {
            ADD_FAILURE() << where << ": exit code " << result.exitCode << ", expected "
                          << golden.exitCode << "\n  stderr: " << result.err;
            return;
        }
        const bool succeeds = golden.exitCode == 0;
        // A successful run is judged by its stdout and a failing one by its stderr; either way the
        // other stream must stay silent.
        const std::string& shown = succeeds ? result.out : result.err;
        const std::string& silent = succeeds ? result.err : result.out;
        if (!silent.empty()) {
            // Comparing against "" makes firstDifference show the first stray line.
            ADD_FAILURE() << where << ": " << (succeeds ? "stderr" : "stdout")
                          << " should be empty, " << firstDifference("", silent);
        }

        const fs::path expectedPath = bookFolder() / golden.expectedFile;
        // Update mode runs after the exit code and silent-stream checks, so a case with the wrong
        // exit code never writes its golden file.
        if (updatingGoldenFiles()) {
            writeWholeFile(expectedPath, shown);
            return;
        }
        if (!fs::exists(expectedPath)) {
            ADD_FAILURE() << where << ": " << expectedPath.string()
                          << " is missing (TALLYLEAF_UPDATE_GOLDEN=1 writes it)";
            return;
        }
        const std::string expected = readWholeFile(expectedPath);
        if (shown != expected) {
            ADD_FAILURE() << where << ": " << (succeeds ? "stdout" : "stderr") << " differs from "
                          << golden.expectedFile << ", " << firstDifference(expected, shown);
        }
    }

    ScratchDirectory scratch_;
    // Initialised after scratch_ because members are initialised in declaration order, and file()
    // needs the scratch directory built first.
    std::string ledgerPath_ = scratch_.file("book.tlyb");
};

TEST_P(GoldenReportTest, PrintsTheExpectedFiles) {
    LedgerDocument book = readBook(bookFolder());
    // Each run rebuilds the book from its CSV files and saves it to the scratch ledger that "FILE"
    // stands for.
    const SaveResult saved = saveLedgerFile(book, ledgerPath_);
    ASSERT_EQ(saved.status, SaveStatus::saved) << GetParam() << ": " << noticeFor(saved).text;
    // Every case is checked even after one fails, since check reports with ADD_FAILURE rather than
    // asserting.
    for (const GoldenCase& golden : readCases(bookFolder() / "cases.txt")) check(golden);
}

INSTANTIATE_TEST_SUITE_P(Books, GoldenReportTest,
                         ::testing::Values("worked-example", "full-chart", "two-years",
                                           "awkward-texts", "stale-keys", "parties",
                                           "consumption-tax"),
                         [](const auto& info) {
                             // Test names cannot contain '-', so hyphens in folder names become
                             // underscores; for example two-years becomes two_years.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace tallyleaf::cli
