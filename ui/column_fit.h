// Column widths that show their texts whole, found cheaply enough for a journal of 100,000 rows:
// names are measured one by one (a chart has at most 990), numbers by the few shapes that can be
// the widest.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QAbstractItemView;
class QFontMetrics;

namespace tallyleaf {

// The width that a column of `view` needs to show a text `textAdvance` pixels wide whole.
int columnWidthFor(const QAbstractItemView& view, int textAdvance);

// The advance of the widest of the UTF-8 texts, each of them measured.
int widestAdvance(const QFontMetrics& metrics, const std::vector<std::string>& texts);

// Numbers such as amounts, of which only the widest matters. Digits have one width in most
// fonts and differ by little in the rest, so the widest number is among those with the most
// characters; of these, each arrangement of digits, commas and signs is measured once, with
// its digits written as the font's widest digit.
class WidestNumberText {
public:
    void add(std::string_view text);
    // 0 when nothing was added.
    int advance(const QFontMetrics& metrics) const;

private:
    std::size_t mostCharacters_ = 0;
    // The arrangements of the texts with mostCharacters_ characters or one fewer, digits as '0'.
    std::set<std::string, std::less<>> shapes_;
    std::string shape_;  // reused, so that adding a known shape allocates nothing
};

}  // namespace tallyleaf
