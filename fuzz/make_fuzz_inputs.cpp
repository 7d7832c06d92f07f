// Writes the fuzzers' seeds and dictionaries, so that they can be remade when the file layout or
// the fuzzer's spread changes:
//   build/fuzz/fuzz/make_fuzz_inputs fuzz
// The ledger seeds are small real ledgers, encoded as a save encodes them and gathered into the
// fuzzer's spread; each is read back before it is written, so a seed the reader refuses stops
// the run. The history and recovery log seeds are written by the real writers, then damaged as a
// crash or a bad disk damages them; each is read back first as well. The statement seeds are the
// samples and statements in each built-in layout, and a rules file; each must read as one.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "bankimport/import_messages.h"
#include "bankimport/rules_file.h"
#include "bankimport/statement_reader.h"
#include "fuzz/spread_layout.h"
#include "fuzz/statement_input.h"
#include "ledger/change_history.h"
#include "ledger/conversions.h"
#include "ledger/cp932_codec.h"
#include "ledger/ledger_document.h"
#include "ledger/ledger_image.h"
#include "ledger/recovery_log.h"

namespace {

using namespace tallyleaf;
namespace fs = std::filesystem;

// Encodes UTF-8 text as CP932 bytes for seeds and dictionary words. When `encode` finds no CP932
// form it throws with the text in the message, so the run stops instead of writing a seed that
// differs from what was meant.
std::string cp932Bytes(std::string_view utf8) {
    auto encoded = cp932::encode(utf8);
    if (!encoded.bytes) throw std::runtime_error("no CP932 form: " + std::string(utf8));
    return std::move(*encoded.bytes);
}

// Opens in binary mode so CRLF pairs and zero bytes are written unchanged, and truncates any
// earlier file. The stream state is checked after the write, so a file that could not be opened
// throws as well as a short write.
void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Returns the whole file as raw bytes through stream-buffer iterators, with no newline
// translation.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns a failed check into an exception. `main` catches it, prints the message and exits with
// status 1.
void expect(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error(what);
}

// A scratch file for the writers, removed when done.
class ScratchPath {
public:
    // Adds the process id to the name, so two runs at once do not share a scratch file. Any file
    // left at that path by an earlier run is removed before a writer creates it.
    explicit ScratchPath(const char* name)
        : path_(fs::temp_directory_path() /
                (std::string(name) + "." + std::to_string(::getpid()))) {
        fs::remove(path_);
    }
    // Runs during stack unwinding too, so a check that throws while a writer is working still
    // removes the scratch file.
    ~ScratchPath() { fs::remove(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// ---- damage as a crash or a bad disk leaves it

std::string flippedBit(std::string bytes, std::size_t at) {
    // XORs bit 0x10 of the byte at `at`. `at()` throws `std::out_of_range` if the offset lies past
    // the end, and `main` reports that like any failed check.
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x10);
    return bytes;
}

// Keeps all but the last `cut` bytes. For example, a 100-byte file with cut 5 keeps bytes 0 to 94,
// as a write stopped partway leaves it. `cut` must not exceed the size.
std::string tornTail(const std::string& bytes, std::size_t cut) {
    return bytes.substr(0, bytes.size() - cut);
}

// Zeros over part of the bytes, as a block the disk never wrote.
std::string zeroRun(std::string bytes, std::size_t at, std::size_t length) {
    // The caller keeps `at + length` within the bytes. `fill_n` writes exactly `length` zero bytes
    // starting at `at`.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), length, '\0');
    return bytes;
}

// ---- ledger seeds

struct Entry {
    const char* date;
    const char* debit;
    const char* credit;
    const char* amount;
    const char* description;
    RowAttributes attributes;
};

// One ledger seed. `name` becomes the seed's file name, and `accounts` and `entries` become the
// document's chart and journal.
struct LedgerSeed {
    const char* name;
    CompanyInfo company;
    std::vector<AccountRow> accounts;
    std::vector<Entry> entries;
    // A damaged or foreign file may hold its rows out of journal order.
    bool journalReversed = false;
};

// Builds the document a save would hold. The chart is replaced first, because each row's code-date
// key is made from its date and the debit account looked up by name in that chart. When
// `makeCodeDateKey` gives no key, the row stores an empty key. The fields are pushed as date,
// debit, amount, credit, amount, description, key and attributes.
LedgerDocument documentOf(const LedgerSeed& seed) {
    LedgerDocument document;
    document.company = seed.company;
    document.replaceChart(seed.accounts);
    std::vector<JournalRow> rows;
    for (const auto& entry : seed.entries) {
        const auto key = makeCodeDateKey(entry.date, document.findAccountByName(entry.debit));
        rows.push_back({entry.date, entry.debit, entry.amount, entry.credit, entry.amount,
                        entry.description, key.value_or(""), entry.attributes});
    }
    document.replaceJournal(std::move(rows));
    return document;
}

// Turns a seed into the bytes the ledger fuzzer receives. The document is encoded as a save
// encodes it, placed into one contiguous image, and gathered into the fuzzer's spread form. The
// check then spreads that input back out, reads it as a ledger image, and requires the result to
// equal the document. A seed that reads differently, including a reversed journal the reader does
// not put back in order, stops the run.
std::string fuzzerInputOf(const LedgerSeed& seed) {
    const auto document = documentOf(seed);
    // Checked before encoding. A chart larger than the spread's account slots could not survive
    // `gatherSpread`, and this check names the seed that caused it.
    if (document.accounts().size() > fuzzing::kSpreadAccounts) {
        throw std::runtime_error(std::string(seed.name) + ": more accounts than the spread holds");
    }
    // `encodeLedger` fills `failure.text` with the text it could not encode, and the error message
    // carries that text.
    UnencodableText failure;
    auto encoded = encodeLedger(document, failure);
    if (!encoded) throw std::runtime_error(std::string(seed.name) + ": " + failure.text);
    // The journal is reversed only after encoding, so every other byte is still exactly what a
    // save would produce.
    if (seed.journalReversed) std::reverse(encoded->journal.begin(), encoded->journal.end());
    std::string image(encoded->size(), '\0');
    encoded->placeInto(image.data());
    const auto input = fuzzing::gatherSpread(image);

    // Rebuilds the spread from the gathered input, just as the fuzzer would. The read-back
    // therefore exercises the same path the fuzzer drives.
    std::string spread(fuzzing::spreadSize(input.size()), '\0');
    fuzzing::spreadInto(input, spread);
    LedgerDocument reread;
    if (!readLedgerImage(spread, reread) || reread != document) {
        throw std::runtime_error(std::string(seed.name) + ": does not read back");
    }
    return input;
}

// A shared company header, reused by the ledger, change history and recovery log seeds.
const CompanyInfo kCompany{"株式会社テスト商事", "3月期末", "2004年度"};

// Two chart rows that several seeds share. `kSales` leaves one of its classification fields empty
// and has a zero opening value.
const AccountRow kCash{"1110", "現金", "資産", "流動資産", "当座資産", "100,000"};
const AccountRow kSales{"4110", "売上高", "収益", "営業収益", "", "0"};

// The six ledger seeds, from a bare header to rows with tax attributes and bytes that are no
// character. The `true` at the end of `damaged_bytes` sets `journalReversed`; the other seeds keep
// the default false. Amounts include a decimal ("1,234.5") and a zero, and dates include a short
// form, a leap day and a month 13.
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
        // 取引先, 登録番号 and 税区分 in the fields the base format leaves unused: a 税抜経理 pair,
        // a sale, and accounts and settings that differ from the defaults.
        {"tax_and_parties",
         {"山田商店",
          "12月期末",
          "令和8年",
          {TaxSettings::Bookkeeping::taxExcluded, TaxSettings::Rounding::halfUp,
           TaxSettings::PurchaseTax::fromTotals, 2, TaxSettings::Entity::soleProprietor}},
         {kCash,
          {"181", "仮払消費税", "資産", "流動資産", "", "0", {TaxCode::none, 0}},
          {"401", "売上高", "収益", "", "", "", {TaxCode::taxableSales8Reduced, 3}}},
         {
             {"2026/04/01",
              "仮払消費税",
              "現金",
              "100",
              "文具",
              {"文具店", "T1234567890123", TaxCode::none, "", 7, true}},
             {"2026/04/01",
              "現金",
              "現金",
              "1,000",
              "文具",
              {"文具店", "T1234567890123", TaxCode::taxablePurchase10, "", 7, false}},
             {"2026/04/02",
              "現金",
              "売上高",
              "1,080",
              "弁当",
              {"ｶ)ﾔﾏﾀﾞ", "", TaxCode::taxableSales8Reduced, "bank:0001", 0, false}},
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

// The fuzzers also read each stretch of their input as one record's payload, framed with a
// checksum that holds; four zero bytes at the end leave the whole input one stretch. A record's
// payload with them is a seed that reaches the record decoders at once.
std::string payloadSeed(const std::string& framedRecord) {
    // Keeps everything after the framed record's first 8 bytes and appends four zero bytes. For
    // example, a 40-byte framed record gives 32 bytes, then 4 zeros, for a 36-byte seed.
    return framedRecord.substr(8) + std::string(4, '\0');
}

// ---- change history seeds

const JournalRow kSaleRow{"2026/04/01", "現金", "50,000", "売上高", "50,000", "商品売上", ""};
// Used as the row a correction leads to in the history seeds, and as an added row in the recovery
// log seeds.
const JournalRow kReturnRow{"2026/04/15", "売上高", "300", "現金", "300", "返品（東京支店）", ""};
// A row with 取引先, 登録番号 and 税区分: its record ends in the attribute trailer.
const JournalRow kTaxedRow{
    "2026/04/20", "現金",
    "1,080",      "売上高",
    "1,080",      "弁当",
    "",           {"ｶ)ﾔﾏﾀﾞ", "T1234567890123", TaxCode::taxableSales8Reduced, "", 9, false}};

// Nine entries stamped 60 seconds apart, with a local time string for each. Later code relies on
// their order. Entries 0 to 2 form the prefix whose size locates the damage. Entry 3 is the
// correction used for a payload seed, and entry 8 is the row whose record ends in the attribute
// trailer.
std::vector<HistoryEntry> historyEntries() {
    using Kind = HistoryEntry::Kind;
    // Sized up front so each entry can be filled by index. `stamp` sets the three fields every
    // entry needs.
    std::vector<HistoryEntry> entries(9);
    const auto stamp = [](HistoryEntry& entry, Kind kind, std::int64_t seconds, const char* time) {
        entry.kind = kind;
        entry.utcSeconds = seconds;
        entry.localTime = time;
    };
    stamp(entries[0], Kind::chartChanged, 1774944000, "2026-03-31T17:00:00");
    entries[0].chartAfter = {kCash, kSales};
    stamp(entries[1], Kind::companyChanged, 1774944060, "2026-03-31T17:01:00");
    entries[1].companyAfter = kCompany;
    stamp(entries[2], Kind::added, 1774944120, "2026-03-31T17:02:00");
    entries[2].after = kSaleRow;
    entries[2].positionAfter = 0;
    // A correction carries both the row before and the row after it, with both positions at 0.
    stamp(entries[3], Kind::corrected, 1774944180, "2026-03-31T17:03:00");
    entries[3].before = kSaleRow;
    entries[3].after = kReturnRow;
    entries[3].positionBefore = 0;
    entries[3].positionAfter = 0;
    // The deletion is marked as an undone step. Only `before` and `positionBefore` are set, as a
    // removed row has no after-state.
    stamp(entries[4], Kind::deleted, 1774944240, "2026-03-31T17:04:00");
    entries[4].step = HistoryEntry::Step::undone;
    entries[4].before = kReturnRow;
    entries[4].positionBefore = 0;
    stamp(entries[5], Kind::closingDateSet, 1774944300, "2026-03-31T17:05:00");
    entries[5].closingDate = "2026/03/31";
    // A redone addition at position 1 that is also marked `late`.
    stamp(entries[6], Kind::added, 1774944360, "2026-04-01T09:00:00");
    entries[6].step = HistoryEntry::Step::redone;
    entries[6].after = kSaleRow;
    entries[6].positionAfter = 1;
    entries[6].late = true;
    // Records that one step was discarded.
    stamp(entries[7], Kind::discarded, 1774944420, "2026-04-01T09:01:00");
    entries[7].discardedSteps = 1;
    stamp(entries[8], Kind::added, 1774944480, "2026-04-01T09:02:00");
    entries[8].after = kTaxedRow;
    entries[8].positionAfter = 2;
    return entries;
}

// Starts from `historyHeader()` and appends each entry's record in order. An entry the encoder
// refuses throws, naming the history record.
std::string historyOf(const std::vector<HistoryEntry>& entries) {
    auto bytes = historyHeader();
    for (const auto& entry : entries) expect(appendHistoryRecord(entry, bytes), "history record");
    return bytes;
}

// Takes the parsed entries by value, so clearing `thrownAway` does not touch the caller's copy.
// With the flag cleared, only the stored fields decide equality. The four-iterator `std::equal`
// also fails when the counts differ.
bool sameStored(HistoryEntries found, const std::vector<HistoryEntry>& expected) {
    for (auto& entry : found) entry.thrownAway = false;
    return std::equal(found.begin(), found.end(), expected.begin(), expected.end());
}

// `recordStart` is the byte offset where entries[3]'s record begins: the header plus the first
// three records. The flipped bit falls 20 bytes into that record, and the zero run covers 64 bytes
// from its fourth byte, so the damage lands after three good records.
std::vector<std::pair<std::string, std::string>> historySeeds() {
    const auto entries = historyEntries();
    const auto clean = historyOf(entries);
    const auto recordStart = historyOf({entries[0], entries[1], entries[2]}).size();
    // The undamaged history must read back as the very entries written, before any damaged copy is
    // built from it.
    expect(sameStored(parseChangeHistory(clean).entries, entries), "clean history");

    std::vector<std::pair<std::string, std::string>> seeds{
        {"header_only", historyHeader()},
        {"clean", clean},
        {"flipped_bit", flippedBit(clean, recordStart + 20)},
        {"torn_tail", tornTail(clean, 5)},
        {"zero_run", zeroRun(clean, recordStart + 4, 64)},
    };
    // What a writer leaves after opening a history that ends torn: a segment marker, then the
    // records it appends.
    {
        // Writes a three-record history with its last 7 bytes torn off. It then lets
        // `ChangeHistoryFile` open it and append entries 3 and 5, and takes whatever the writer
        // left on disk as the seed.
        const ScratchPath scratch("change_history_seed");
        writeFile(scratch.path(), tornTail(historyOf({entries[0], entries[1], entries[2]}), 7));
        auto file = ChangeHistoryFile::open(scratch.path());
        // The file is only dereferenced after `open` has yielded a value, because `&&`
        // short-circuits.
        expect(file && file->append(entries[3]) && file->append(entries[5]), "history writer");
        seeds.emplace_back("segment_marker", readFile(scratch.path()));
    }
    // Clean and header-only histories must read with no damage reported, and every other seed, the
    // writer's segment seed included, must report damage. The payload seeds are added after this
    // loop, so it does not check them.
    for (const auto& [name, bytes] : seeds) {
        const auto history = parseChangeHistory(bytes);
        const bool damaged = name != "clean" && name != "header_only";
        expect(history.damage.empty() != damaged, "history seed " + name + " reads back wrong");
    }
    // Each payload seed is a one-record history with its header cut off, which leaves one framed
    // record for `payloadSeed`.
    for (const auto& [name, entry] :
         {std::pair{"payload_chart", entries[0]}, std::pair{"payload_corrected", entries[3]},
          std::pair{"payload_attributes", entries[8]}}) {
        seeds.emplace_back(name, payloadSeed(historyOf({entry}).substr(historyHeader().size())));
    }
    return seeds;
}

// ---- recovery log seeds

std::vector<LedgerChange> logChanges() {
    // The document holds one sale row, so `journalRowRemoved(document, 0)` has a row 0 to take.
    // The snapshot comes first, and the rest are later changes. The change that adds `kTaxedRow`
    // is second to last, followed only by a company change.
    LedgerDocument document;
    document.company = kCompany;
    document.replaceChart({kCash, kSales});
    document.addJournalRow(kSaleRow);
    return {
        LedgerChange::snapshotOf(document),
        LedgerChange::journalRowAdded(kReturnRow),
        LedgerChange::journalRowRemoved(document, 0),
        LedgerChange::journalRowInsertedAt(0, kSaleRow),
        LedgerChange::chartReplaced({kSales, kCash}),
        LedgerChange::companyChanged({"有限会社ｶﾌﾞｼｷ", "12月期末", "令和8年度"}),
        LedgerChange::journalEmptied(),
        LedgerChange::journalRowAdded(kTaxedRow),
        LedgerChange::companyChanged(
            {"山田商店", "12月期末", "令和8年度", {TaxSettings::Bookkeeping::taxExcluded}}),
    };
}

// A log written by a RecoveryLog, where its header and each record end.
struct WrittenLog {
    // The log's bytes as the writer left them, with `headerEnd` and each `recordEnds[i]` taken as
    // the file size just after the header and after change i were written.
    std::string bytes;
    std::size_t headerEnd = 0;
    std::vector<std::size_t> recordEnds;
};

// The writer lives in an inner block, so it is destroyed before the bytes are read back, while the
// scratch file still exists. Each append's time is 60 seconds past the one before, with the first
// change stamped 1774944060.
WrittenLog logOf(const RecoveryBase& base, const std::vector<LedgerChange>& changes) {
    const ScratchPath scratch("recovery_log_seed");
    WrittenLog log;
    {
        auto writer = RecoveryLog::create(scratch.path(), base);
        // `create` yields no value when the log cannot be made, and the run stops before `writer`
        // is dereferenced.
        expect(writer.has_value(), "recovery log writer");
        log.headerEnd = fs::file_size(scratch.path());
        std::int64_t time = 1774944000;
        for (const auto& change : changes) {
            expect(writer->append(change, time += 60), "recovery log append");
            log.recordEnds.push_back(fs::file_size(scratch.path()));
        }
    }
    log.bytes = readFile(scratch.path());
    return log;
}

// `second` is where the second record, the first after the snapshot, begins. The flipped bit (12
// bytes in) and the zero run (48 bytes from byte 4) both land in that record. The clean log must
// give back the same base and changes with no torn tail.
std::vector<std::pair<std::string, std::string>> recoveryLogSeeds() {
    const auto changes = logChanges();
    const RecoveryBase base{true, 2049, 1234567, 252000, 1774943999123456789};
    const auto log = logOf(base, changes);
    const auto& clean = log.bytes;
    const auto second = log.recordEnds[0];
    const auto parsed = parseRecoveryLog(clean);
    expect(parsed && parsed->base == base && parsed->changes == changes && !parsed->tornTail,
           "clean recovery log");

    std::vector<std::pair<std::string, std::string>> seeds{
        {"header_only", logOf(RecoveryBase::none(), {}).bytes}, {"clean", clean},
        {"flipped_bit", flippedBit(clean, second + 12)},        {"torn_tail", tornTail(clean, 3)},
        {"zero_run", zeroRun(clean, second + 4, 48)},
    };
    // For this log reader, both damaged seeds must read as logs that end in a torn tail, as must
    // the truncated one, while the clean and empty logs must not. Payload seeds are added
    // afterwards and are not read back here.
    for (const auto& [name, bytes] : seeds) {
        const auto recovered = parseRecoveryLog(bytes);
        const bool damaged = name != "clean" && name != "header_only";
        expect(recovered && recovered->tornTail == damaged,
               "recovery log seed " + name + " reads back wrong");
    }
    // The snapshot's framed record is the span from the header's end to the second record's start.
    seeds.emplace_back("payload_snapshot",
                       payloadSeed(clean.substr(log.headerEnd, second - log.headerEnd)));
    // The record of the row with attributes, second to last.
    const auto& ends = log.recordEnds;
    // With nine changes, `ends[6]` is where record 7 begins and `ends[7]` is where it ends. That
    // is the `kTaxedRow` addition, whose bytes become the payload.
    const auto taxedStart = ends[ends.size() - 3];
    seeds.emplace_back("payload_attributes",
                       payloadSeed(clean.substr(taxedStart, ends[ends.size() - 2] - taxedStart)));
    return seeds;
}

// ---- conversions seeds: one text is tried as an amount, as a date and as CP932 bytes

const std::vector<std::pair<const char*, std::string>>& conversionSeeds() {
    // Built once, on the first call, which happens inside `main`'s try block. A `cp932Bytes`
    // failure is therefore reported like any other failed check. The names become seed file names,
    // and each text is tried as an amount, a date and CP932 bytes.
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

// ---- statement seeds: the first byte chooses a statement file or the rules file

std::string statementInput(fuzzing::StatementInputKind kind, std::string_view rest) {
    // The input's first byte is the kind's value, and the rest of the bytes follow unchanged.
    return static_cast<char>(kind) + std::string(rest);
}

// As banks give them: code page 932 with CRLF line ends, or UTF-8 with a byte order mark.
std::string cp932Statement(std::string_view utf8Lines) {
    // Puts a CR before every LF, then encodes. For example, "a\nb\n" becomes "a\r\nb\r\n" before
    // encoding. Text with no CP932 form throws.
    std::string crlf;
    for (const char c : utf8Lines) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return cp932Bytes(crlf);
}

std::string utf8Statement(std::string_view utf8Lines) {
    // Prefixes the three UTF-8 byte order mark bytes and leaves the LF line ends as they are.
    return "\xEF\xBB\xBF" + std::string(utf8Lines);
}

// A statement written once in UTF-8. `statementFuzzerSeeds` produces two inputs from each one, in
// CP932 with CRLF and in UTF-8 with a byte order mark.
struct StatementSeed {
    const char* name;
    const char* layout;  // the built-in layout that must read it
    const char* lines;   // UTF-8, LF line ends
};

// One statement in each built-in layout, with lines about the account before the header and the
// shapes of dates and amounts banks write.
const std::vector<StatementSeed>& statementSeeds() {
    // Built once on first use, like the conversion seeds. Each statement places lines about the
    // account, a blank line or a date line ahead of its header, and ends with a total or
    // carried-forward line, so a reader must find the header among other lines.
    static const std::vector<StatementSeed> seeds{
        {"bank", bankimport::messages::kLayoutBank,
         "入出金明細照会\n"
         "口座番号,普通 1234567\n"
         "照会期間,2025年1月1日～2025年1月31日\n"
         "\n"
         "取引日,取引順番号,お取引内容,出金金額,入金金額,差引残高,備考\n"
         "2025/01/06,0001,振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ,,\"330,000\",\"1,530,000\",12月分\n"
         "2025/1/10,0002,ﾃﾞﾝﾜﾘﾖｳ,\"8,580\",-,\"1,521,420\",\n"
         "2025-01-15,0003,ﾃﾞﾝｷﾘﾖｳ,\"12,430\",,\"1,508,990\",\n"
         "20250120,0004,ＡＴＭ　引出し,\"１０，０００\",,\"1,498,990\",\n"
         ",,合計,\"31,010\",\"330,000\",,\n"},
        {"bank_signed_newest_first", bankimport::messages::kLayoutBankSigned,
         "普通預金 入出金明細\n"
         "2025年2月28日現在\n"
         "日付,摘要,金額,残高,メモ\n"
         "令和7年2月28日,ﾘｿｸ,+12,\"1,129,772\",\n"
         "R07.02.27,ﾔﾁﾝ ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ,▲110000,\"1,129,760\",3月分\n"
         "R7.2.20,振込 ﾕ)ﾀﾅｶｼﾖｳﾃﾝ,\"88,000円\",\"1,239,760\",\n"
         "25/02/14,ﾃﾞﾝｷﾘﾖｳ,-13210,\"1,151,760\",\n"
         "2025.02.10,ﾃﾞﾝﾜﾘﾖｳ,(8580),\"1,164,970\",\n"
         ",前月繰越,,\"1,173,550\",\n"},
        {"card", bankimport::messages::kLayoutCard,
         "カード利用明細\n"
         "会員番号,****-****-****-1234\n"
         "お支払日,2025年2月27日\n"
         "ご利用日,ご利用店名・商品名,ご利用金額（円）,支払区分,今回支払金額,備考\n"
         "2025年1月8日,ＡＯＢＡ　ＯＮＬＩＮＥ　ＳＨＯＰ,\"￥3,280\",1回払い,3280,\n"
         "2025/01/12,ｻｸﾗ ｾﾙﾌ SS,6540円,1回払い,6540,ガソリン\n"
         "2025/01/22,ＡＯＢＡ　ＯＮＬＩＮＥ　ＳＨＯＰ（返品）,△3280,1回払い,-3280,\n"
         "2025/01/28,喫茶ひだまり,１８５０,1回払い,1850,\n"
         ",合計,\"8,390\",,,\n"},
    };
    return seeds;
}

// Reads one sample statement from the samples directory given to the program, and throws if it is
// missing.
std::string readSample(const fs::path& samples, const char* name) {
    return readFile(samples / name);
}

// Builds a rules file from the message constants, so its heading, section names and keys are the
// parser's own words. It holds four rule sections, two layout sections and one settings section,
// the counts `statementFuzzerSeeds` checks.
std::string rulesSeedText() {
    namespace text = bankimport::messages;
    std::string rules = std::string(text::kRulesHeading) + "\n";
    // Each key becomes a line of the form "name = value".
    const auto key = [&rules](const char* name, std::string_view value) {
        rules += std::string(name) + " = " + std::string(value) + "\n";
    };
    // Each section is preceded by a blank line and written in brackets.
    const auto section = [&rules](std::string_view name) {
        rules += "\n[" + std::string(name) + "]\n";
    };
    section(text::kRulesSectionRule);
    key(text::kRulesContains, "ﾃﾞﾝｷ");
    key(text::kRulesAmount, "1,000〜20,000");
    key(text::kRulesDirection, text::kRulesOut);
    key(text::kRulesAccount, "普通預金");
    key(text::kRulesCounterAccount, "水道光熱費");
    key(text::kRulesParty, "東京電力");
    key(text::kRulesTaxCode, "課税仕入10%");
    key(text::kRulesDescription, "電気料");
    section(text::kRulesSectionRule);
    key(text::kRulesRegex, "^振込.*シヨウジ$");
    key(text::kRulesDirection, text::kRulesIn);
    key(text::kRulesCounterAccount, "売上高");
    key(text::kRulesTaxCode, text::kRulesNoTaxCode);
    section(text::kRulesSectionRule);
    key(text::kRulesBeginsWith, "ﾔﾁﾝ");
    key(text::kRulesAmount, "110000");
    key(text::kRulesCounterAccount, "地代家賃");
    section(text::kRulesSectionRule);
    key(text::kRulesEquals, "ﾌﾘｺﾐﾃｽｳﾘﾖｳ");
    key(text::kRulesAmount, "〜1,000");
    key(text::kRulesCounterAccount, "通信費");
    // The layout section name is followed by a space and the layout's own name. Its header has a
    // quoted column containing a comma, and the memo key names that quoted column.
    section(std::string(text::kRulesSectionLayout) + " 信金の明細");
    key(text::kRulesHeader, "日,番号,内容,\"備考, 1\",引出,預入,残");
    key(text::kRulesDate, "日");
    key(text::kRulesRowId, "番号");
    key(text::kRulesStatementDescription, "内容");
    key(text::kRulesMemo, "\"備考, 1\"");
    key(text::kRulesOut, "引出");
    key(text::kRulesIn, "預入");
    key(text::kRulesBalance, "残");
    section(std::string(text::kRulesSectionLayout) + " ネット銀行");
    key(text::kRulesHeader, "Date,Description,Amount");
    key(text::kRulesDate, "Date");
    key(text::kRulesStatementDescription, "Description");
    key(text::kRulesSignedAmount, "Amount");
    section(text::kRulesSectionSettings);
    key(text::kRulesSuspenseOut, "仮払金");
    key(text::kRulesSuspenseIn, "仮受金");
    return rules;
}

// Every statement must read, with default-constructed settings, as a `Statement` in its expected
// layout with at least one line. The samples are read from disk, and each built-in seed is read in
// both encodings. The rules text must then parse to four rules and two layouts. Any seed that
// fails stops the run.
std::vector<std::pair<std::string, std::string>> statementFuzzerSeeds(const fs::path& samples) {
    using Kind = fuzzing::StatementInputKind;
    std::vector<std::pair<std::string, std::string>> seeds;
    const auto addStatement = [&seeds](std::string name, const std::string& bytes,
                                       std::string_view layout) {
        const auto reading = bankimport::readStatement(bytes, {});
        // `readStatement` returns a variant. `get_if` yields null for any other alternative, and
        // the check treats that as a failure.
        const auto* statement = std::get_if<bankimport::Statement>(&reading);
        expect(statement && statement->layoutName == layout && !statement->lines.empty(),
               "statement seed " + name + " does not read as " + std::string(layout));
        seeds.emplace_back(std::move(name), statementInput(Kind::statementFile, bytes));
    };
    addStatement("sample_bank", readSample(samples, "bank-statement.csv"),
                 bankimport::messages::kLayoutBank);
    addStatement("sample_card", readSample(samples, "card-statement.csv"),
                 bankimport::messages::kLayoutCard);
    for (const StatementSeed& seed : statementSeeds()) {
        addStatement(std::string(seed.name) + "_cp932", cp932Statement(seed.lines), seed.layout);
        addStatement(std::string(seed.name) + "_utf8_bom", utf8Statement(seed.lines), seed.layout);
    }

    const std::string rules = rulesSeedText();
    const auto parsed = bankimport::parseRulesText(rules);
    const auto* settings = std::get_if<bankimport::ImportSettings>(&parsed);
    expect(settings && settings->rules.size() == 4 && settings->layouts.size() == 2,
           "the rules seed does not read");
    seeds.emplace_back("rules", statementInput(Kind::rulesFile, rules));
    return seeds;
}

// ---- dictionaries

struct Token {
    // `comment`, when not empty, is written as a `#` line above the entry. `bytes` is the token
    // itself.
    std::string comment;
    std::string bytes;
};

// Quotes the bytes for a fuzzer dictionary. Printable ASCII other than the quote and the backslash
// stays as it is, and every other byte becomes "\xNN" in lowercase hex. For example, CR LF becomes
// "\x0d\x0a". `escaped` holds 4 characters plus the terminator.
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

// Writes a header line, then one line per token, each preceded by its comment line if it has one.
void writeDictionary(const fs::path& path, const std::vector<Token>& tokens) {
    std::string text = "# Written by fuzz/make_fuzz_inputs.cpp; remake it there.\n";
    for (const auto& token : tokens) {
        if (!token.comment.empty()) text += "# " + token.comment + "\n";
        text += dictionaryEntry(token.bytes) + "\n";
    }
    writeFile(path, text);
}

// `ascii` writes no comment. `kanji` comments with the UTF-8 text but writes its CP932 bytes.
// `bytes` writes the given comment and raw bytes.
Token ascii(std::string text) { return {{}, std::move(text)}; }
Token kanji(const char* utf8) { return {utf8, cp932Bytes(utf8)}; }
Token bytes(const char* comment, std::string raw) { return {comment, std::move(raw)}; }

// Shared by the conversions dictionary and used as the start of the ledger dictionary: dates,
// amounts at their edges, ledger words in CP932, and raw byte sequences.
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

// The text tokens, plus pieces of the ledger layout. The count fields are 20 and 11 bytes wide,
// and blank runs come in four widths.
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
    // The literal is split after "\x1E" so the following "A" is not read as part of the hex
    // escape.
    add("the marker and version of attributes", std::string("\x1E"
                                                            "A\x01",
                                                            3));
    add("a registration number", "T1234567890123");
    return tokens;
}

// Shared by the history and recovery log dictionaries. Names are written here as UTF-8 rather than
// CP932. The explicit lengths keep the embedded zero bytes, which a C-string constructor would
// stop at.
std::vector<Token> recordTokens() {
    return {
        bytes("a short text's length", std::string("\x0a\0\0\0", 4)),
        bytes("an empty text", std::string(4, '\0')),
        ascii("2026-03-31T17:05:09"),
        ascii("2026/03/31"),
        ascii("50,000"),
        {"現金", "現金"},
        {"売上高", "売上高"},
        {"株式会社", "株式会社"},
        {"ｶﾌﾞｼｷ", "ｶﾌﾞｼｷ"},
        bytes("zero bytes, as a write cut short leaves", std::string(16, '\0')),
    };
}

// Adds the header, its magic and the segment marker's magic. `std::string{kind, '\0'}` uses the
// initializer-list constructor, so each kind token is two bytes, the kind and then a zero. Only
// the first kind token has a comment.
std::vector<Token> historyTokens() {
    auto tokens = recordTokens();
    tokens.push_back({"the header", historyHeader()});
    tokens.push_back(ascii("TLYBHIST"));
    tokens.push_back({"a segment marker's magic", "TLYBHSEG"});
    for (char kind = 1; kind <= 7; ++kind) {
        tokens.push_back(bytes(kind == 1 ? "kinds 追加 to 破棄, each made directly" : "",
                               std::string{kind, '\0'}));
    }
    return tokens;
}

// The 12-byte magic-and-version token needs its explicit length because it contains zero bytes.
// Here `std::string{kind}` is a single byte for each of kinds 1 to 7.
std::vector<Token> recoveryLogTokens() {
    auto tokens = recordTokens();
    tokens.push_back({"the magic and format version", std::string("TLYBRLOG\x01\0\0\0", 12)});
    tokens.push_back(ascii("TLYBRLOG"));
    for (char kind = 1; kind <= 7; ++kind) {
        tokens.push_back(
            bytes(kind == 1 ? "kinds: row added to row inserted at" : "", std::string{kind}));
    }
    return tokens;
}

// A statement file is code page 932 or UTF-8: its words in both.
void addStatementWord(std::vector<Token>& tokens, const char* utf8) {
    tokens.push_back({utf8, utf8});
    tokens.push_back({{}, cp932Bytes(utf8)});
}

std::vector<Token> statementTokens() {
    // Adds the two choosing bytes, line-end and date forms, and amount shapes. "¥" is added
    // directly instead of through `addStatementWord`, because `cp932Bytes` would throw on it.
    std::vector<Token> tokens{
        bytes("the choosing byte: a statement file", std::string(1, '\0')),
        bytes("the choosing byte: the rules file", std::string(1, '\1')),
        bytes("a byte order mark", "\xEF\xBB\xBF"),
        bytes("a line end as banks write it", "\r\n"),
        ascii("2025/01/15"),
        ascii("2025-1-5"),
        ascii("20250115"),
        ascii("R07.01.15"),
        ascii("H31.04.30"),
        ascii("\"1,234,567\""),
        ascii("(500)"),
        ascii(".00"),
        ascii(",,"),
        {"¥, which code page 932 lacks", "¥"},
    };
    // The header words of the built-in layouts.
    for (const char* word : {"日付",
                             "取引日",
                             "年月日",
                             "お取引日",
                             "取扱日",
                             "取引年月日",
                             "勘定日",
                             "摘要",
                             "お取引内容",
                             "取引内容",
                             "内容",
                             "取引区分",
                             "摘要内容",
                             "お支払金額",
                             "出金金額",
                             "出金",
                             "支払金額",
                             "お引出し金額",
                             "お引出し",
                             "引出金額",
                             "払戻金額",
                             "お預り金額",
                             "お預かり金額",
                             "入金金額",
                             "入金",
                             "預入金額",
                             "お預入れ金額",
                             "お預入れ",
                             "金額",
                             "入出金額",
                             "取引金額",
                             "残高",
                             "差引残高",
                             "現在残高",
                             "残高金額",
                             "取引順番号",
                             "明細番号",
                             "通番",
                             "取引番号",
                             "照会番号",
                             "メモ",
                             "備考",
                             "摘要メモ",
                             "利用日",
                             "ご利用日",
                             "利用年月日",
                             "ご利用年月日",
                             "利用店名",
                             "ご利用店名",
                             "利用店名・商品名",
                             "ご利用店名・商品名",
                             "ご利用先",
                             "利用先",
                             "ご利用内容",
                             "利用金額",
                             "ご利用金額",
                             "（円）",
                             "支払区分"}) {
        // Each header word is added twice, once for each encoding a statement may use.
        addStatementWord(tokens, word);
    }
    // Era names, date units, currency and sign marks, full-width characters, and the total and
    // carried-forward words.
    for (const char* word : {"令和", "平成", "昭和", "元", "年", "月", "日", "￥", "円", "▲", "△",
                             "－", "，", "１", "　", "合計", "繰越", "ｶ)ﾔﾏﾀﾞ"}) {
        addStatementWord(tokens, word);
    }
    namespace text = bankimport::messages;
    for (const char* section :
         {text::kRulesSectionRule, text::kRulesSectionLayout, text::kRulesSectionSettings}) {
        // Each section token carries its brackets and a line end.
        tokens.push_back({section, "[" + std::string(section) + "]\n"});
    }
    for (const char* key : {text::kRulesContains,    text::kRulesBeginsWith,
                            text::kRulesEquals,      text::kRulesRegex,
                            text::kRulesAmount,      text::kRulesDirection,
                            text::kRulesAccount,     text::kRulesCounterAccount,
                            text::kRulesParty,       text::kRulesTaxCode,
                            text::kRulesDescription, text::kRulesHeader,
                            text::kRulesDate,        text::kRulesStatementDescription,
                            text::kRulesMemo,        text::kRulesOut,
                            text::kRulesIn,          text::kRulesSignedAmount,
                            text::kRulesBalance,     text::kRulesRowId,
                            text::kRulesSuspenseOut, text::kRulesSuspenseIn}) {
        // Each key token starts on a new line and ends with " = ", as `rulesSeedText` writes them.
        tokens.push_back({key, "\n" + std::string(key) + " = "});
    }
    for (const char* value : {text::kRulesNoTaxCode, "課税仕入10%", "〜", "～", "\"\""}) {
        tokens.push_back({value, value});
    }
    return tokens;
}

// Removes the directory first, so seeds that are no longer produced do not linger, then writes
// each seed under its name.
void writeSeeds(const fs::path& directory,
                const std::vector<std::pair<std::string, std::string>>& seeds) {
    fs::remove_all(directory);
    fs::create_directories(directory);
    for (const auto& [name, input] : seeds) writeFile(directory / name, input);
}

}  // namespace

// Takes one argument, the fuzz source directory. Samples are read from its sibling docs/samples. A
// wrong argument count exits with status 2, and any failed check exits with status 1 after
// printing its message. Each seed list is built in full before its directory is removed, so a
// failing list leaves that directory as it was. Directories written earlier in the run stay
// rewritten.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FUZZ_SOURCE_DIRECTORY\n", argv[0]);
        return 2;
    }
    try {
        const fs::path root = argv[1];
        std::vector<std::pair<std::string, std::string>> ledgers;
        // Every ledger seed is converted and read back before the ledger directory is touched.
        for (const auto& seed : ledgerSeeds()) ledgers.emplace_back(seed.name, fuzzerInputOf(seed));
        writeSeeds(root / "seeds" / "ledger_file_fuzzer", ledgers);

        // Copies the static pairs, turning each `const char*` name into a `std::string` for
        // `writeSeeds`.
        std::vector<std::pair<std::string, std::string>> conversions(conversionSeeds().begin(),
                                                                     conversionSeeds().end());
        writeSeeds(root / "seeds" / "conversions_fuzzer", conversions);

        writeSeeds(root / "seeds" / "change_history_fuzzer", historySeeds());
        writeSeeds(root / "seeds" / "recovery_log_fuzzer", recoveryLogSeeds());
        writeSeeds(root / "seeds" / "statement_fuzzer",
                   statementFuzzerSeeds(root / ".." / "docs" / "samples"));

        writeDictionary(root / "ledger_file.dict", ledgerTokens());
        writeDictionary(root / "change_history.dict", historyTokens());
        writeDictionary(root / "recovery_log.dict", recoveryLogTokens());
        // The conversions dictionary is the text tokens alone.
        writeDictionary(root / "conversions.dict", textTokens());
        writeDictionary(root / "statement.dict", statementTokens());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
