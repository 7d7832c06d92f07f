#include "tests/cli/process_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tallyleaf::testing {
namespace {

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv) {
    ScratchDirectory captures;
    const std::string outPath = captures.file("out");
    const std::string errPath = captures.file("err");
    std::string command;
    for (const std::string& argument : argv) command += shellQuoted(argument) + " ";
    command += "</dev/null >" + shellQuoted(outPath) + " 2>" + shellQuoted(errPath);

    const int status = std::system(command.c_str());
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readWholeFile(outPath);
    result.err = readWholeFile(errPath);
    return result;
}

}  // namespace tallyleaf::testing
