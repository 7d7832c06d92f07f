// What tallyleaf-report prints for a usage error and for --help.
#pragma once

#include <string>

namespace tallyleaf::cli {

const std::string& usageText();
const std::string& helpText();

}  // namespace tallyleaf::cli
