/*
 * Finds and checks template workbooks. The path is joined from a folder and a name. It must then
 * be a regular file that this process can read, and its first eight bytes must match the
 * compound-file signature; otherwise a SpreadsheetError is thrown, before any application starts.
 */
#include "spreadsheet/template_files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "spreadsheet/spreadsheet_error.h"

namespace tallyleaf {

namespace {

// An .xls workbook is a compound file; a text or a zip (.xlsx) file named .xls is not one.
constexpr std::string_view kCompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

void checkTemplateFile(const std::string& path) {
    std::error_code error;
    // Given an error_code, is_regular_file returns false instead of throwing; access checks that
    // the file can be read with this process's permissions.
    if (!std::filesystem::is_regular_file(path, error) || access(path.c_str(), R_OK) != 0) {
        throw SpreadsheetError(SpreadsheetFailure::templateMissing, path);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SpreadsheetError(SpreadsheetFailure::templateMissing, path);
    std::string start(kCompoundFileSignature.size(), '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    // A file shorter than eight bytes makes the read fail, and it is counted as not a workbook,
    // just like a file that starts with other bytes.
    if (!file || start != kCompoundFileSignature) {
        throw SpreadsheetError(SpreadsheetFailure::templateNotWorkbook, path);
    }
}

std::string findTemplate(const std::string& directory, std::string_view name) {
    std::string path = directory;
    // An empty directory adds no slash, so the name is used as a relative path.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    checkTemplateFile(path);
    return path;
}

std::string currentWorkingDirectory() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string{} : path.string();
}

}  // namespace tallyleaf
