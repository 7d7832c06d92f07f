// A temporary folder with ledger files and a sample ledger for the window tests.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ledger/ledger_file.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf::testing {

// Chart order 普通預金 (1000), 現金 (101), 売上 (401), 仕入 (520); journal rows entered out of
// date order.
inline LedgerDocument sampleLedger() {
    return LedgerBuilder()
        .company("株式会社見本商店", "3月期末", "2004年度")
        .account("101", "現金", "資産", "100,000")
        .account("520", "仕入", "費用")
        .account("401", "売上", "収益")
        .account("1000", "普通預金", "資産", "50,000")
        .entry("2004/01/10", "現金", "売上", "30,000", "現金売上")
        .entry("2004/01/05", "仕入", "現金", "12,000", "商品仕入")
        .entry("2004/01/10", "仕入", "普通預金", "5,000", "振込仕入")
        .build();
}

class TemporaryLedgers {
public:
    TemporaryLedgers() { EXPECT_TRUE(dir_.isValid()); }

    std::string directory() const { return dir_.path().toStdString(); }
    std::string path(const std::string& name) const { return directory() + "/" + name; }

    // Saves the ledger as `name` and gives its path.
    std::string save(LedgerDocument document, const std::string& name) const {
        const std::string target = path(name);
        EXPECT_EQ(saveLedgerFile(document, target).status, SaveStatus::saved);
        return target;
    }

    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // The file's bytes; "<missing>" when there is no file.
    static std::string bytesOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "<missing>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    QTemporaryDir dir_;
};

}  // namespace tallyleaf::testing
