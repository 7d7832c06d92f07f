/*
 * Estimates the pixel widths that columns need. widestAdvance adds up cached advances of single
 * characters as a cheap estimate, and lays out in full only the texts whose estimate comes within
 * one average character of the largest. WidestNumberText keeps one digit pattern for each
 * arrangement among the widest number texts, and measures each pattern with the font's widest
 * digit. columnWidthFor then adds the style's margins to a measured advance.
 */
#include "ui/column_fit.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace tallyleaf {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Half-width characters count one column, all others two. No text has more columns than bytes.
std::size_t columnsOf(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ++columns;
        } else if ((byte & 0xC0) != 0x80) {
            columns += 2;
        }
    }
    return columns;
}

// A digit replaces the current one only when it is strictly wider, so '0' wins among digits of
// equal width.
QChar widestDigit(const QFontMetrics& metrics) {
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) {
            widest = QLatin1Char(digit);
        }
    }
    return widest;
}

}  // namespace

int columnWidthFor(const QAbstractItemView& view, int textAdvance) {
    // The style's margin on either side of an item's text, the grid line and a little air.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    constexpr int kAir = 8;
    // With a focus-frame margin of 1, margin is 2, so a text 100 pixels wide needs 100 + 4 + 1 + 8
    // = 113.
    return textAdvance + 2 * margin + 1 + kAir;
}

int widestAdvance(const QFontMetrics& metrics, const std::vector<std::string>& texts) {
    constexpr int kMeasureAlways = -1;  // a character beyond the basic plane has no QChar advance
    std::unordered_map<char16_t, int> characterAdvances;
    std::vector<std::pair<int, QString>> sums;
    sums.reserve(texts.size());
    int largestSum = 0;
    for (const std::string& text : texts) {
        QString shown = QString::fromStdString(text);
        int sum = 0;
        for (const QChar c : shown) {
            if (c.isSurrogate()) {
                // The sentinel is below any real sum, so it never raises largestSum, and the
                // second pass measures such a text whatever the others add up to.
                sum = kMeasureAlways;
                break;
            }
            // Each distinct character is measured once across all the texts; later uses read the
            // cached advance.
            const auto [known, added] = characterAdvances.try_emplace(c.unicode(), 0);
            if (added) known->second = metrics.horizontalAdvance(c);
            sum += known->second;
        }
        largestSum = std::max(largestSum, sum);
        sums.emplace_back(sum, std::move(shown));
    }
    // A text whose sum falls more than one average character width short of the largest is taken
    // not to be the widest and is never laid out.
    const int nearLargest = largestSum - metrics.averageCharWidth();
    int widest = 0;
    for (const auto& [sum, shown] : sums) {
        if (sum == kMeasureAlways || sum >= nearLargest) {
            widest = std::max(widest, metrics.horizontalAdvance(shown));
        }
    }
    return widest;
}

void WidestNumberText::add(std::string_view text) {
    // Most texts are passed over on their length alone.
    if (text.size() + 1 < mostColumns_) return;
    std::array<char, 64> shape;
    // Too long for the buffer, so addShape counts the columns and replaces the digits itself.
    if (text.size() > shape.size()) {
        addShape(std::string(text), columnsOf(text));
        return;
    }
    bool ascii = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // Each digit becomes '0', so "1,234" and "9,870" share the one shape "0,000".
        shape[i] = isDigit(c) ? '0' : c;
    }
    const std::string_view shaped(shape.data(), text.size());
    // For pure ASCII the byte count is the column count, so columnsOf is skipped.
    const std::size_t columns = ascii ? text.size() : columnsOf(text);
    // A known shape returns before any string is allocated; the transparent std::less<> lets the
    // set look up a string_view.
    if (columns + 1 < mostColumns_ || shapes_.find(shaped) != shapes_.end()) return;
    addShape(std::string(shaped), columns);
}

void WidestNumberText::addShape(std::string shape, std::size_t columns) {
    if (columns + 1 < mostColumns_) return;
    // A new maximum drops every shape two or more columns short of it: going from 5 to 7 drops
    // shapes of 5 columns and keeps those of 6.
    if (columns > mostColumns_) {
        mostColumns_ = columns;
        std::erase_if(shapes_, [this](const std::string& known) {
            return columnsOf(known) + 1 < mostColumns_;
        });
    }
    // Needed for shapes that come straight from add's path for long texts; a text already shaped
    // passes through unchanged.
    std::replace_if(shape.begin(), shape.end(), isDigit, '0');
    shapes_.insert(std::move(shape));
}

int WidestNumberText::advance(const QFontMetrics& metrics) const {
    // Each shape is laid out once, with every '0' written as the widest digit, and the largest
    // advance is kept.
    const QChar digit = widestDigit(metrics);
    int widest = 0;
    for (const std::string& shape : shapes_) {
        QString shown = QString::fromStdString(shape);
        shown.replace(QLatin1Char('0'), digit);
        widest = std::max(widest, metrics.horizontalAdvance(shown));
    }
    return widest;
}

}  // namespace tallyleaf
