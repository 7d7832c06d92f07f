// Which files pass for a template, before any spreadsheet application starts.
#include "spreadsheet/template_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/spreadsheet_error.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

using testing::ScratchDirectory;
using testing::writeWholeFile;

// The eight leading bytes the accepted case begins with; the cut-short case keeps only the first
// five of them.
const std::string kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

TEST(TemplateFilesTest, OnlyAReadableCompoundFileIsATemplate) {
    enum class Stands { file, folder, nothing };
    struct Case {
        const char* name;
        Stands stands;
        std::string content;
        std::optional<SpreadsheetFailure> failure;
    };
    // Each case names what stands at the path and the failure expected; nullopt means findTemplate
    // must accept the file and return its path.
    const std::vector<Case> cases{
        {"a workbook", Stands::file, kSignature + std::string(504, '\0'), std::nullopt},
        {"nothing", Stands::nothing, "", SpreadsheetFailure::templateMissing},
        {"a folder of that name", Stands::folder, "", SpreadsheetFailure::templateMissing},
        {"a text file named siwake.xls", Stands::file, "日付,借方,貸方\n2004/04/01,現金,売上高\n",
         SpreadsheetFailure::templateNotWorkbook},
        {"an .xlsx workbook (a zip file)", Stands::file,
         std::string("PK\x03\x04", 4) + std::string(60, 'x'),
         SpreadsheetFailure::templateNotWorkbook},
        {"the signature cut short", Stands::file, kSignature.substr(0, 5),
         SpreadsheetFailure::templateNotWorkbook},
        {"an empty file", Stands::file, "", SpreadsheetFailure::templateNotWorkbook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scratch folder, so a file or folder left by one case cannot
        // decide the next.
        const ScratchDirectory folder;
        const std::string path = folder.file("siwake.xls");
        if (c.stands == Stands::file) writeWholeFile(path, c.content);
        // For the nothing case neither branch runs, so the path stays absent.
        if (c.stands == Stands::folder) std::filesystem::create_directory(path);
        try {
            // On acceptance, findTemplate's result must equal the full path the scratch folder
            // built from the same name.
            EXPECT_EQ(findTemplate(folder.path().string(), "siwake.xls"), path);
            EXPECT_FALSE(c.failure) << "accepted";
        } catch (const SpreadsheetError& error) {
            // ASSERT returns from the whole test, so an unexpected throw also ends the remaining
            // cases.
            ASSERT_TRUE(c.failure) << error.what();
            EXPECT_EQ(error.failure(), *c.failure);
            // The error names the full path of the file, not the folder.
            EXPECT_EQ(error.subject(), path);
        }
    }
}

}  // namespace
}  // namespace tallyleaf
