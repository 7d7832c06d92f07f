// Sheet names that every spreadsheet program accepts, made from names that may not be: at most
// 31 characters, none of : \ / ? * [ ], no apostrophe at either end, not "History", and unique
// without regard to case.
#pragma once

#include <string>
#include <vector>

namespace tallyleaf {

// One sheet name per wanted name, in order. A refused character becomes its full-width form
// (／ for /), a long name is cut, and a name already taken (by `taken` or an earlier name)
// gets " (2)", " (3)", ... within the 31 characters. Valid, unique names stay as they are.
std::vector<std::string> sheetNamesFor(const std::vector<std::string>& wanted,
                                       const std::vector<std::string>& taken);

}  // namespace tallyleaf
