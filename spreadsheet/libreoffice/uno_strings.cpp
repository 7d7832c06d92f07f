#include "spreadsheet/libreoffice/uno_strings.h"

#include <rtl/textenc.h>
#include <rtl/string.hxx>

namespace tallyleaf {

rtl::OUString toOUString(std::string_view utf8) {
    // sal_Unicode is not char16_t outside the office's own build, so no u"" literals here.
    return rtl::OStringToOUString(rtl::OString(utf8.data(), static_cast<sal_Int32>(utf8.size())),
                                  RTL_TEXTENCODING_UTF8);
}

std::string toUtf8(const rtl::OUString& text) {
    const rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

}  // namespace tallyleaf
