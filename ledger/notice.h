// What a refused or failed operation has to say: the text for the user and the icon of the box
// that shows it. The core returns one; a window shows it, the command-line tool prints its text.
#pragma once

#include <string>

namespace tallyleaf {

enum class NoticeIcon { none, error, information, question, warning };

struct Notice {
    std::string text;
    NoticeIcon icon = NoticeIcon::none;

    friend bool operator==(const Notice&, const Notice&) = default;
};

}  // namespace tallyleaf
