// The one way a UTF-8 message or caption of the core becomes a QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tallyleaf {

inline QString text(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline QString text(const std::string& utf8) { return text(std::string_view(utf8)); }

}  // namespace tallyleaf
