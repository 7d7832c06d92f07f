// Why a spreadsheet run failed, and the one message that tells the user so.
#pragma once

#include <stdexcept>
#include <string>

#include "ledger/notice.h"

namespace tallyleaf {

enum class SpreadsheetFailure {
    noApplication,          // LibreOffice Calc is not installed or does not start
    endedWhileStarting,     // the office was ended by a signal before it answered
    profileFolderUnusable,  // subject: the folder for the office's profile, empty when none
    templateMissing,        // subject: the template's path
    templateNotWorkbook,    // subject: the template's path
    cannotWrite,            // subject: the path that could not be written
    notResponding,          // the office ended or stopped answering in the middle of a run
    unknownPrinter,         // subject: the printer queue's name
    printFailed,            // subject: the printer queue's name
    tooManyRows,            // subject: the number of rows the sheet would need
    accountTooLong,         // subject: the account whose ledger sheet would need too many rows
    operationFailed,        // any other refusal; subject: what the office said
};

// what() keeps the office's own words for logs; notice() is what the user reads.
class SpreadsheetError : public std::runtime_error {
public:
    SpreadsheetError(SpreadsheetFailure failure, std::string subject,
                     const std::string& detail = {});

    SpreadsheetFailure failure() const { return failure_; }
    const std::string& subject() const { return subject_; }
    const Notice& notice() const { return notice_; }

private:
    SpreadsheetFailure failure_;
    std::string subject_;
    Notice notice_;
};

// The one Japanese message for the user, with the error icon.
Notice noticeFor(SpreadsheetFailure failure, const std::string& subject);
inline Notice noticeFor(const SpreadsheetError& error) { return error.notice(); }

}  // namespace tallyleaf
