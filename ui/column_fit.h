// Column widths that show their texts whole, found cheaply enough for a chart of 990 accounts and
// a journal of 100,000 rows: a text is measured only when it may be the widest.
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

// The advance of the widest of the UTF-8 texts. Measuring a text lays it out, which costs far
// more than adding up the advances of its characters; that sum comes close, so only the texts
// whose sum comes near the largest are measured.
int widestAdvance(const QFontMetrics& metrics, const std::vector<std::string>& texts);

// Numbers such as amounts, of which only the widest matters. Digits have one width in most
// fonts and differ by little in the rest, so the widest number is among those that take the most
// columns (a full-width character takes two); of these, each arrangement of digits, commas and
// signs is measured once, with its digits written as the font's widest digit.
class WidestNumberText {
public:
    void add(std::string_view text);
    // 0 when nothing was added.
    int advance(const QFontMetrics& metrics) const;

private:
    void addShape(std::string shape, std::size_t columns);

    std::size_t mostColumns_ = 0;
    // The arrangements of the texts of mostColumns_ columns or one fewer, digits as '0'.
    std::set<std::string, std::less<>> shapes_;
};

}  // namespace tallyleaf
