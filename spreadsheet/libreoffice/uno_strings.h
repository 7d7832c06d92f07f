// UTF-8 text to and from the office's UTF-16 strings.
#pragma once

#include <rtl/ustring.hxx>

#include <string>
#include <string_view>

namespace tallyleaf {

rtl::OUString toOUString(std::string_view utf8);
std::string toUtf8(const rtl::OUString& text);

}  // namespace tallyleaf
