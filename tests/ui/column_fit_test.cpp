/*
 * Tests the column-width helpers against a direct QFontMetrics::horizontalAdvance of each text.
 * For each list of names, widestAdvance must equal the widest name's advance exactly. The lists
 * include mixed scripts, numbered names, a character beyond the basic plane, an empty name and an
 * empty list. WidestNumberText is fed amounts through add. Its advance may be larger than any
 * amount but never smaller, and it is zero when nothing was added.
 */
#include "ui/column_fit.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tallyleaf {
namespace {

// Reference width: the advance of the whole text after converting it from UTF-8, which keeps
// multibyte names intact.
int measured(const QFontMetrics& metrics, const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
}

TEST(ColumnFitTest, TheWidestNameIsFoundWithoutMeasuringEveryName) {
    const QFontMetrics metrics(QApplication::font());
    const std::vector<std::vector<std::string>> charts = {
        {"現金", "退職給付引当金", "繰越利益剰余金", "Bank", "売上"},
        {"WWWWWWWW", "iiiiiiiiiiiiiiii", "現金"},
        {"預金1", "預金10", "預金100", "未払金99"},
        {"現金", "\U00020B9F科目"},  // a character beyond the basic plane
        {""},
        {},
    };
    for (const auto& names : charts) {
        // Starting at 0 means the empty name and the empty list both expect widestAdvance to
        // return 0.
        int widest = 0;
        for (const std::string& name : names) widest = std::max(widest, measured(metrics, name));
        EXPECT_EQ(widestAdvance(metrics, names), widest) << ::testing::PrintToString(names);
    }
}

TEST(ColumnFitTest, NoAmountIsWiderThanTheWidestNumberFound) {
    const QFontMetrics metrics(QApplication::font());
    const std::vector<std::vector<std::string>> books = {
        {"1,000", "100,000,000", "-5", "99,999,999"},
        {"12000", "-1,000", "0"},  // unformatted, as Enter can store it
        {"1.5", "-1,234.5678", "+7"},
        {"１２３", "1,000"},  // full-width digits from a file changed by other means
        {std::string(70, '9'), "1"},
    };
    for (const auto& amounts : books) {
        WidestNumberText widest;
        for (const std::string& amount : amounts) widest.add(amount);
        for (const std::string& amount : amounts) {
            EXPECT_GE(widest.advance(metrics), measured(metrics, amount)) << amount;
        }
    }
    EXPECT_EQ(WidestNumberText().advance(metrics), 0);
}

}  // namespace
}  // namespace tallyleaf
