// The window tests write their texts as UTF-8 literals; Qt compares QStrings.
#pragma once

#include <QString>

#include <string>

namespace tallyleaf::testing {

inline QString q(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace tallyleaf::testing
