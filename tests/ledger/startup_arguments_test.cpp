/*
 * Tests readStartupArguments, which takes the command-line arguments and a working folder and
 * returns the ledger path and the arguments it ignored. The first argument that reads as a file
 * becomes the ledger, made absolute against the folder with . and .. removed and bytes kept as
 * they are. Options end at a first --, which is consumed, and a lone - counts as a file. Every
 * other argument is listed as ignored in its given order, empty ones included.
 */
#include "ledger/startup_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyleaf::testing {
namespace {

TEST(StartupArgumentsTest, TheFirstFileIsTheLedgerMadeAbsoluteAndTheRestIsIgnored) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string ledger;
        std::vector<std::string> ignored;
    };
    // here is passed as the working folder, so relative cases expect it as their prefix, and ../
    // reaches its parent /home.
    const std::string here = "/home/経理";
    const Case cases[] = {
        {"nothing", {}, "", {}},
        {"absolute", {"/srv/帳簿/2004.tlyb"}, "/srv/帳簿/2004.tlyb", {}},
        {"relative", {"books/2004.tlyb"}, here + "/books/2004.tlyb", {}},
        {"relative upwards", {"../共有/./2004.tlyb"}, "/home/共有/2004.tlyb", {}},
        {"bytes that are no UTF-8", {"\xff\xfe.tlyb"}, here + "/\xff\xfe.tlyb", {}},
        {"files after the first",
         {"a.tlyb", "b.tlyb", "/c.tlyb"},
         here + "/a.tlyb",
         {"b.tlyb", "/c.tlyb"}},
        {"unknown options",
         {"--verbose", "-x", "a.tlyb", "--later"},
         here + "/a.tlyb",
         {"--verbose", "-x", "--later"}},
        {"a file named like an option after --",
         {"--", "-a.tlyb", "--"},
         here + "/-a.tlyb",
         {"--"}},
        {"a lone dash is a file", {"-"}, here + "/-", {}},
        {"an empty argument", {"", "a.tlyb"}, here + "/a.tlyb", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartupArguments read = readStartupArguments(c.arguments, here);
        EXPECT_EQ(read.ledger, c.ledger);
        EXPECT_EQ(read.ignored, c.ignored);
    }
}

}  // namespace
}  // namespace tallyleaf::testing
