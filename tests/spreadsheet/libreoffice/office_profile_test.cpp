// The office profiles: one slot per running office, seeded once, kept between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "spreadsheet/libreoffice/office_profile.h"
#include "tests/spreadsheet/libreoffice/office_test_support.h"

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::ScratchDirectory;

const std::string kProgramDir = "/usr/lib/libreoffice/program";

TEST(OfficeProfileTest, OfficesAtOnceGetSlotsOfTheirOwnAndAFreedSlotIsTakenAgain) {
    const ScratchDirectory root;
    auto first =
        std::make_unique<OfficeProfile>(OfficeProfile::acquire(root.path().string(), kProgramDir));
    const OfficeProfile second = OfficeProfile::acquire(root.path().string(), kProgramDir);
    EXPECT_NE(first->directory(), second.directory());

    const std::string firstDirectory = first->directory();
    first.reset();
    const OfficeProfile third = OfficeProfile::acquire(root.path().string(), kProgramDir);
    EXPECT_EQ(third.directory(), firstDirectory);
}

TEST(OfficeProfileTest, SeedRecordsTheInstalledVersionAndPrintingAllVisibleSheets) {
    const std::string version = installedOfficeVersion(kProgramDir);
    // "7.4": major and minor only, as the office records it.
    const auto dot = version.find('.');
    EXPECT_TRUE(dot != std::string::npos && dot > 0 && dot + 1 < version.size() &&
                version.find_first_not_of("0123456789.") == std::string::npos &&
                version.find('.', dot + 1) == std::string::npos)
        << version;

    const ScratchDirectory root;
    const OfficeProfile profile = OfficeProfile::acquire(root.path().string(), kProgramDir);
    const std::string seed =
        readWholeFile(fs::path(profile.directory()) / "user" / "registrymodifications.xcu");
    EXPECT_EQ(seed, profileSeed(version));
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
    written.insert(written.rfind("</oor:items>"), "<item oor:path=\"/x\"/>\n");
    std::ofstream(file, std::ios::trunc) << written;
    { const OfficeProfile again = OfficeProfile::acquire(root.path().string(), kProgramDir); }
    EXPECT_EQ(readWholeFile(file), written);

    std::ofstream(file, std::ios::trunc) << "<oor:items/>";
    { const OfficeProfile again = OfficeProfile::acquire(root.path().string(), kProgramDir); }
    EXPECT_EQ(readWholeFile(file), profileSeed(version));
}

TEST(OfficeProfileTest, AFolderThatCannotBeMadeIsAnError) {
    EXPECT_THROW(OfficeProfile::acquire("/proc/tallyleaf-profiles", kProgramDir),
                 std::runtime_error);
}

}  // namespace
}  // namespace tallyleaf
