// Writes the fuzzers' seeds and dictionaries, so that they can be remade when the file layout or
// the fuzzer's spread changes:
//   build/fuzz/fuzz/make_fuzz_inputs fuzz
// The ledger seeds are small real ledgers, encoded as a save encodes them and gathered into the
// fuzzer's spread; each is read back before it is written, so a seed the reader refuses stops
// the run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/spread_layout.h"
#include "ledger/conversions.h"
#include "ledger/cp932_codec.h"
#include "ledger/ledger_document.h"
#include "ledger/ledger_image.h"

namespace {

using namespace tallyleaf;
namespace fs = std::filesystem;

std::string cp932Bytes(std::string_view utf8) {
    auto encoded = cp932::encode(utf8);
    if (!encoded.bytes) throw std::runtime_error("no CP932 form: " + std::string(utf8));
    return std::move(*encoded.bytes);
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// ---- ledger seeds

struct Entry {
    const char* date;
    const char* debit;
    const char* credit;
    const char* amount;
    const char* description;
};

struct LedgerSeed {
    const char* name;
    CompanyInfo company;
    std::vector<AccountRow> accounts;
    std::vector<Entry> entries;
    // A damaged or foreign file may hold its rows out of journal order.
    bool journalReversed = false;
};

LedgerDocument documentOf(const LedgerSeed& seed) {
    LedgerDocument document;
    document.company = seed.company;
    document.replaceChart(seed.accounts);
    std::vector<JournalRow> rows;
    for (const auto& entry : seed.entries) {
        const auto key = makeCodeDateKey(entry.date, document.findAccountByName(entry.debit));
        rows.push_back({entry.date, entry.debit, entry.amount, entry.credit, entry.amount,
                        entry.description, key.value_or("")});
    }
    document.replaceJournal(std::move(rows));
    return document;
}

std::string fuzzerInputOf(const LedgerSeed& seed) {
    const auto document = documentOf(seed);
    if (document.accounts().size() > fuzzing::kSpreadAccounts) {
        throw std::runtime_error(std::string(seed.name) + ": more accounts than the spread holds");
    }
    UnencodableText failure;
    auto encoded = encodeLedger(document, failure);
    if (!encoded) throw std::runtime_error(std::string(seed.name) + ": " + failure.text);
    if (seed.journalReversed) std::reverse(encoded->journal.begin(), encoded->journal.end());
    std::string image(encoded->size(), '\0');
    encoded->placeInto(image.data());
    const auto input = fuzzing::gatherSpread(image);

    std::string spread(fuzzing::spreadSize(input.size()), '\0');
    fuzzing::spreadInto(input, spread);
    LedgerDocument reread;
    if (!readLedgerImage(spread, reread) || reread != document) {
        throw std::runtime_error(std::string(seed.name) + ": does not read back");
    }
    return input;
}

const CompanyInfo kCompany{"株式会社テスト商事", "3月期末", "2004年度"};

const AccountRow kCash{"1110", "現金", "資産", "流動資産", "当座資産", "100,000"};
const AccountRow kSales{"4110", "売上高", "収益", "営業収益", "", "0"};

std::vector<LedgerSeed> ledgerSeeds() {
    return {
        {"header_only", kCompany, {}, {}},
        {"one_account", {"有限会社ｶﾌﾞｼｷ", "12月期末", "平成17年度"}, {kCash}, {}},
        {"cash_and_sales",
         kCompany,
         {kCash, kSales},
         {
             {"2004/04/01", "現金", "売上高", "50,000", "商品売上"},
             {"2004/04/15", "現金", "売上高", "1,234.5", "売上計上（東京支店）"},
             {"2005/03/31", "売上高", "現金", "300", "返品"},
         }},
        // Equal codes keep their order; a debit account the chart lacks keys by date alone;
        // a row whose date does not read has no key.
        {"odd_chart_and_keys",
         {"合同会社　新橋", "3月期末", "令和6年度"},
         {{"100", "普通預金", "資産", "流動資産", "当座資産", "-2,500"},
          {"20", "買掛金", "負債", "流動負債", "", "0"},
          {"100", "売掛金", "資産", "流動資産", "", "0"}},
         {
             {"2024/5/1", "仮払金", "普通預金", "9,999", "ｶ)ﾃｽﾄ ﾌﾘｺﾐ"},
             {"2024/02/29", "普通預金", "売掛金", "0", ""},
             {"2024/13/01", "買掛金", "普通預金", "12", "日付が誤り"},
         }},
        // Bytes that are no character: a lone lead byte, a byte CP932 never uses, and a NEC
        // selected IBM extension that reads as its IBM twin.
        {"damaged_bytes",
         {"株式会社\uEFFF", "3月期末", "2004\uEF8D"},
         {kCash},
         {
             {"2004/06/30", "現金", "現金", "1\uEF81", "\uEFED\uEF40と①"},
             {"2004/06/01", "現金", "雑費", "800", "～ー－"},
         },
         true},
    };
}

// ---- conversions seeds: one text is tried as an amount, as a date and as CP932 bytes

const std::vector<std::pair<const char*, std::string>>& conversionSeeds() {
    static const std::vector<std::pair<const char*, std::string>> seeds{
        {"amount", "1,234,567"},
        {"amount_negative_decimal", " -100,000.55 "},
        {"amount_rounding", "0.00005"},
        {"amount_largest", "922,337,203,685,477.5807"},
        {"amount_beyond", "-922337203685477.58085"},
        {"date_slashed", "2004/01/16"},
        {"date_hyphenated_short", "2004-1-5"},
        {"date_leap_day", "2000/02/29"},
        {"date_no_leap_day", "1900/02/29"},
        {"date_last", "9999/12/31"},
        {"cp932_kanji", cp932Bytes("現金売上高")},
        {"cp932_half_width_kana", cp932Bytes("ｶﾌﾞｼｷｶﾞｲｼｬ")},
        {"cp932_nec_and_ibm", cp932Bytes("①ⅰ纊")},
        {"cp932_duplicate_pair", "\xed\x40\x87\x90"},
        {"cp932_lone_lead_byte", "\x8c\xbb\x8b"},
        {"cp932_unused_bytes", "\x80\xa0\xfd\xfe\xff"},
        {"cp932_bad_trail_byte", "\x81\x7f\x81\x20"},
    };
    return seeds;
}

// ---- dictionaries

struct Token {
    std::string comment;
    std::string bytes;
};

std::string dictionaryEntry(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

void writeDictionary(const fs::path& path, const std::vector<Token>& tokens) {
    std::string text = "# Written by fuzz/make_fuzz_inputs.cpp; remake it there.\n";
    for (const auto& token : tokens) {
        if (!token.comment.empty()) text += "# " + token.comment + "\n";
        text += dictionaryEntry(token.bytes) + "\n";
    }
    writeFile(path, text);
}

Token ascii(std::string text) { return {{}, std::move(text)}; }
Token kanji(const char* utf8) { return {utf8, cp932Bytes(utf8)}; }
Token bytes(const char* comment, std::string raw) { return {comment, std::move(raw)}; }

std::vector<Token> textTokens() {
    return {
        ascii("2004/01/16"),
        ascii("2004-1-5"),
        ascii("/02/29"),
        ascii("9999/12/31"),
        ascii("0000"),
        ascii("1,234,567"),
        ascii(",000"),
        ascii("-0."),
        ascii("922337203685477"),
        ascii(".5807"),
        ascii(".5808"),
        kanji("現金"),
        kanji("売上高"),
        kanji("普通預金"),
        kanji("売掛金"),
        kanji("買掛金"),
        kanji("株式会社"),
        kanji("資産"),
        kanji("負債"),
        kanji("収益"),
        kanji("費用"),
        kanji("年度"),
        kanji("月期末"),
        kanji("ｶﾌﾞｼｷ"),
        kanji("①"),
        kanji("ⅰ"),
        kanji("～"),
        bytes("NEC selected IBM extension, the character of 0xFA5C", "\xed\x40"),
        bytes("NEC row 13 duplicate of 0x81E0", "\x87\x90"),
        bytes("a lead byte alone", "\x81"),
        bytes("bytes CP932 never uses", "\x80\xa0\xfd"),
    };
}

std::vector<Token> ledgerTokens() {
    auto tokens = textTokens();
    const auto add = [&tokens](std::string comment, std::string raw) {
        tokens.push_back({std::move(comment), std::move(raw)});
    };
    add("a code-date key", "20040116111");
    add("the account count field", "3" + std::string(19, ' '));
    add("the journal count field", "2" + std::string(10, ' '));
    for (const std::size_t width : {11, 20, 30, 64}) {
        add("blanks, a field " + std::to_string(width) + " wide", std::string(width, ' '));
    }
    add("zero bytes: a record of them is a hole", std::string(16, '\0'));
    return tokens;
}

void writeSeeds(const fs::path& directory,
                const std::vector<std::pair<std::string, std::string>>& seeds) {
    fs::remove_all(directory);
    fs::create_directories(directory);
    for (const auto& [name, input] : seeds) writeFile(directory / name, input);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FUZZ_SOURCE_DIRECTORY\n", argv[0]);
        return 2;
    }
    try {
        const fs::path root = argv[1];
        std::vector<std::pair<std::string, std::string>> ledgers;
        for (const auto& seed : ledgerSeeds()) ledgers.emplace_back(seed.name, fuzzerInputOf(seed));
        writeSeeds(root / "seeds" / "ledger_file_fuzzer", ledgers);

        std::vector<std::pair<std::string, std::string>> conversions(conversionSeeds().begin(),
                                                                     conversionSeeds().end());
        writeSeeds(root / "seeds" / "conversions_fuzzer", conversions);

        writeDictionary(root / "ledger_file.dict", ledgerTokens());
        writeDictionary(root / "conversions.dict", textTokens());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
