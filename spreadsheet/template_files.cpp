#include "spreadsheet/template_files.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "spreadsheet/spreadsheet_error.h"

namespace tallyleaf {

std::string findTemplate(const std::string& directory, std::string_view name) {
    std::string path = directory;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || access(path.c_str(), R_OK) != 0) {
        throw SpreadsheetError(SpreadsheetFailure::templateMissing, path);
    }
    return path;
}

std::string currentWorkingDirectory() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string{} : path.string();
}

}  // namespace tallyleaf
