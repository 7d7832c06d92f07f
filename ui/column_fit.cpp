#include "ui/column_fit.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

#include "ledger/utf8_text.h"

namespace tallyleaf {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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
    return textAdvance + 2 * margin + 1 + kAir;
}

int widestAdvance(const QFontMetrics& metrics, const std::vector<std::string>& texts) {
    int widest = 0;
    for (const std::string& text : texts) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(text)));
    }
    return widest;
}

void WidestNumberText::add(std::string_view text) {
    const std::size_t characters = utf8::characterCount(text);
    if (characters + 1 < mostCharacters_) return;
    if (characters > mostCharacters_) {
        mostCharacters_ = characters;
        std::erase_if(shapes_, [this](const std::string& shape) {
            return utf8::characterCount(shape) + 1 < mostCharacters_;
        });
    }
    shape_.assign(text);
    std::replace_if(shape_.begin(), shape_.end(), isDigit, '0');
    if (shapes_.find(shape_) == shapes_.end()) shapes_.insert(shape_);
}

int WidestNumberText::advance(const QFontMetrics& metrics) const {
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
