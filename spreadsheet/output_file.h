// A file another process writes for us (the office saves a workbook): made fresh under a random
// name beside its target, so that nothing planted at a name one could guess is ever written
// through, then checked, flushed and renamed over the target, so that a failed save leaves the
// target as it was. Whatever the writer made beside it goes with the output, whether it fails or
// not.
#pragma once

#include <string>

#include "ledger/file_replacement.h"

namespace tallyleaf {

class OutputFile {
public:
    // Makes the new file, empty and readable by this user alone. Throws
    // SpreadsheetError(cannotWrite) naming `target` when it cannot be made.
    explicit OutputFile(std::string target);
    // Removes the new file unless commit() has put it in place, and the office's lock file for
    // it in either case.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Where the writer writes: ".<target's name>.XXXXXX" in the target's folder.
    const std::string& path() const { return scratch_.path(); }

    // Opens what was written without following a link and takes nothing but a regular file of
    // this user with content; gives it the permissions of a new file, flushes it to the disk
    // and renames it over the target. Throws SpreadsheetError(cannotWrite).
    void commit();

private:
    std::string target_;
    ScratchFile scratch_;
    std::string officeLock_;
};

}  // namespace tallyleaf
