// What the program's command line asks for at start-up: `tallyleaf [FILE.tlyb]`, a ledger to open
// instead of the remembered one.
#pragma once

#include <string>
#include <vector>

namespace tallyleaf {

struct StartupArguments {
    // Absolute, as named from `workingDirectory`; empty when none was named.
    std::string ledger;
    // What the program does not use: options it does not know and files after the first.
    std::vector<std::string> ignored;
};

// `arguments` without the program's name, as the bytes that the program was given. "--" ends the
// options: what follows is a file even when it starts with "-".
StartupArguments readStartupArguments(const std::vector<std::string>& arguments,
                                      const std::string& workingDirectory);

}  // namespace tallyleaf
