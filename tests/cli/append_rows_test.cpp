// append run in-process on saved ledgers: the rows it books and where, the history it leaves,
// the encodings it reads, and what it refuses without touching the ledger.
#include "cli/append_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/cli_messages.h"
#include "cli/run_report.h"
#include "ledger/change_history.h"
#include "ledger/cp932_codec.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_lock.h"
#include "ledger/ledger_messages.h"
#include "session/ledger_session.h"
#include "session/ledger_steps.h"
#include "session/session_messages.h"
#include "session/tax_pairs.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::cli {
namespace {

using tallyleaf::testing::readWholeFile;
using tallyleaf::testing::ScratchDirectory;
using tallyleaf::testing::writeWholeFile;

// Two rows booked already (unless withRows is false); 仮払消費税 and 仮受消費税 for 税抜経理.
LedgerDocument appendTestLedger(bool taxExcluded = false, bool taxAccounts = true,
                                bool withRows = true) {
    // The two tax accounts are the only optional part of the chart. Without them, a gross taxable
    // row in a tax-excluded book has no account for its tax. The two existing rows on 04/10 and
    // 06/10 give appended rows something to sort around.
    tallyleaf::testing::LedgerBuilder builder;
    builder.company("山田商店", "3月期末", "2024年度")
        .account("101", "現金", "資産", "100,000", "流動資産")
        .account("102", "普通預金", "資産", "0", "流動資産");
    if (taxAccounts) {
        builder.account("152", "仮払消費税", "資産", "0", "流動資産")
            .account("251", "仮受消費税", "負債", "0", "流動負債");
    }
    builder.account("401", "売上高", "収益", "0", "売上高")
        .account("501", "仕入高", "費用", "0", "売上原価")
        .account("502", "消耗品費", "費用", "0", "販売費および一般管理費");
    if (withRows) {
        builder.entry("2024/04/10", "現金", "売上高", "50,000", "売上A")
            .entry("2024/06/10", "仕入高", "現金", "20,000", "仕入B");
    }
    LedgerDocument document = builder.build();
    // Only the tax-excluded setting is written here; otherwise the document keeps whatever
    // bookkeeping build() gave it.
    if (taxExcluded) document.company.tax.bookkeeping = TaxSettings::Bookkeeping::taxExcluded;
    return document;
}

// A row as one line: date, debit, amount, credit, amount, description, then its attributes.
std::string appendedRowText(const JournalRowView& row) {
    // Amounts are compared as their stored text, so a row keeps its comma grouping (for example
    // 1,200) when read back.
    std::string text = std::string(row.date) + " " + std::string(row.debitAccount) + " " +
                       std::string(row.debitAmount) + " " + std::string(row.creditAccount) + " " +
                       std::string(row.creditAmount) + " " + std::string(row.description);
    const auto& a = row.attributes;
    // Attributes are added only when set, so the expected line for a plain row leaves them out
    // altogether.
    if (!a.party.empty()) text += " 取引先:" + std::string(a.party);
    if (!a.registrationNumber.empty()) text += " 登録番号:" + std::string(a.registrationNumber);
    if (a.taxCode != TaxCode::none) text += " " + std::string(taxCodeLabel(a.taxCode));
    if (a.isTaxRow) text += " 消費税額の行";
    return text;
}

std::vector<std::string> appendedRowTexts(const LedgerDocument& document) {
    std::vector<std::string> texts;
    for (const JournalRowView row : document.journal()) texts.push_back(appendedRowText(row));
    return texts;
}

// save() writes the ledger and also snapshots its bytes into ledgerBytes_, so a refused run can be
// checked for leaving the file byte-for-byte unchanged. append() then writes the CSV and runs the
// command in-process.
class AppendCommandTest : public ::testing::Test {
protected:
    void save(LedgerDocument document) {
        ASSERT_EQ(saveLedgerFile(document, ledger_).status, SaveStatus::saved);
        ledgerBytes_ = readWholeFile(ledger_);
    }

    int append(const std::string& csv, bool gross = false) {
        writeWholeFile(rows_, csv);
        std::vector<std::string_view> arguments{"append", ledger_, rows_};
        if (gross) arguments.emplace_back("--gross");
        // A fixed calendar date keeps every run independent of the machine's clock.
        return runReport(arguments, out_, err_, CalendarDate{2024, 7, 1});
    }

    // EXPECT is used rather than ASSERT because gtest's ASSERT cannot appear in a function that
    // returns a value. A failed open still returns the empty document, so the later checks fail
    // instead of crashing.
    LedgerDocument reopened() const {
        LedgerDocument document;
        EXPECT_EQ(openLedgerFile(document, ledger_), OpenStatus::opened);
        return document;
    }

    std::vector<HistoryEntry> historyEntries() const {
        // A missing history file gives an empty list. Any damage reported while reading it fails
        // the test, so every entry counted was read cleanly.
        const auto history = readChangeHistory(historyPathFor(ledger_));
        if (!history) return {};
        EXPECT_TRUE(history->damage.empty());
        return {history->entries.begin(), history->entries.end()};
    }

    ScratchDirectory scratch_;
    // Members are initialised in declaration order, so scratch_ must stay above ledger_ and rows_,
    // which take their paths from it.
    std::string ledger_ = scratch_.file("2024.tlyb");
    std::string rows_ = scratch_.file("rows.csv");
    std::string ledgerBytes_;
    std::ostringstream out_;
    std::ostringstream err_;
};

// Three rows arrive out of date order. The middle one uses all ten fields: a stale sort key, a
// party, an empty registration number and a tax code. The expected journal interleaves the new
// rows with the two existing rows by date, and the quoted field with doubled quotes comes back as
// 材料 "特".
TEST_F(AppendCommandTest, BooksEachRowInItsPlaceByDateAndRecordsEachInTheHistory) {
    save(appendTestLedger());
    // LF line ends, a quoted comma, the sort key empty or stale, journal's 7 fields or all 10.
    const std::string csv =
        "2024/05/01,消耗品費,\"1,200\",現金,\"1,200\",\"文具, 封筒\",\n"
        "2024/4/5,普通預金,\"30,000\",売上高,\"30,000\",振込,19990101999,株式会社青空,,"
        "課税売上10%\n"
        "2024/07/01,仕入高,\"8,000\",現金,\"8,000\",\"材料 \"\"特\"\"\",,,,\n";
    ASSERT_EQ(append(csv), kExitSuccess) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "");

    EXPECT_EQ(appendedRowTexts(reopened()),
              (std::vector<std::string>{
                  "2024/04/05 普通預金 30,000 売上高 30,000 振込 取引先:株式会社青空 課税売上10%",
                  "2024/04/10 現金 50,000 売上高 50,000 売上A",
                  "2024/05/01 消耗品費 1,200 現金 1,200 文具, 封筒",
                  "2024/06/10 仕入高 20,000 現金 20,000 仕入B",
                  "2024/07/01 仕入高 8,000 現金 8,000 材料 \"特\"",
              }));
    // The key is made afresh from the date and the debit account, as the entry window makes it.
    EXPECT_EQ(reopened().journal()[0].codeDateKey, "20240405102");

    // History follows CSV order, not date order. positionAfter is the row's index right after its
    // own step: 05/01 lands at 1 between the two old rows, 04/05 then goes to 0, and 07/01 goes to
    // 4, after the four rows present by then.
    const auto entries = historyEntries();
    ASSERT_EQ(entries.size(), 3u);
    const std::string told[] = {"2024/05/01 消耗品費", "2024/04/05 普通預金", "2024/07/01 仕入高"};
    const std::uint64_t places[] = {1, 0, 4};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].kind, HistoryEntry::Kind::added) << i;
        EXPECT_EQ(entries[i].step, HistoryEntry::Step::made) << i;
        EXPECT_EQ(entries[i].after.date + " " + entries[i].after.debitAccount, told[i]) << i;
        EXPECT_EQ(entries[i].positionAfter, places[i]) << i;
    }
    // No lock and no recovery log left behind.
    EXPECT_EQ(scratch_.entries(),
              (std::vector<std::string>{"2024.tlyb", "2024.tlyb.history", "rows.csv"}));
}

// In every case the booked row is 2024/05/20, which sorts between the rows of 04/10 and 06/10 and
// so is read back at index 1.
TEST_F(AppendCommandTest, ReadsUtf8WithOrWithoutByteOrderMarkAndCp932) {
    const std::string header = "日付,借方科目,借方金額,貸方科目,貸方金額,適用,並び替えキー\r\n";
    const std::string row = "2024/05/20,消耗品費,980,普通預金,980,コピー用紙～Ａ４,\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", row},
        {"UTF-8 with BOM and a header line", "\xEF\xBB\xBF" + header + row},
        {"CP932 with a header line", cp932::encode(header + row).bytes.value()},
        // Full-width digits as an input method gives them, made half-width as the boxes make them.
        {"full-width date and amounts",
         "２０２４／０５／２０,消耗品費,９８０,普通預金,９８０,コピー用紙～Ａ４,\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save(appendTestLedger());
        ASSERT_EQ(append(c.bytes), kExitSuccess) << err_.str();
        const LedgerDocument document = reopened();
        ASSERT_EQ(document.journal().size(), 3u);
        EXPECT_EQ(appendedRowText(document.journal()[1]),
                  "2024/05/20 消耗品費 980 普通預金 980 コピー用紙～Ａ４");
        // The fixture's paths are reused across cases, so the history is removed to start each
        // case without entries from the previous one.
        std::filesystem::remove(historyPathFor(ledger_));
    }
}

// Each case gets its own folder, so the final listing can show that no history, lock or recovery
// file was left. The reported line is the physical CSV line where the refused record starts.
TEST_F(AppendCommandTest, ARefusedRowNamesItsLineAndNothingIsBooked) {
    const std::string good = "2024/05/01,消耗品費,500,現金,500,文具,\n";
    // The message for a character the file cannot hold is taken from the save path's own notice,
    // so the two wordings stay identical.
    const std::string unencodable =
        noticeFor(SaveResult{SaveStatus::unencodable, "文具𠮷", "𠮷"}).text;
    const struct {
        const char* name;
        std::string csv;
        std::string message;
    } cases[] = {
        {"amounts differ", good + good + "2024/05/02,消耗品費,500,現金,600,文具,\n",
         "3行目: 借方と貸方の金額が異なります。"},
        {"an account not in the chart", good + "2024/05/02,交際費,500,現金,500,接待,\n",
         "2行目: 交際費は勘定科目のリストにありません。リストに追加するか、違う勘定科目で処理して"
         "ください。"},
        {"an input left empty", "2024/05/02,消耗品費,500,現金,500,,\n",
         "1行目: すべての項目を入力してください。"},
        {"not a date", "2024/02/30,消耗品費,500,現金,500,文具,\n",
         "1行目: 正しい日付を入力してください。"},
        {"an unknown 税区分", "2024/05/02,消耗品費,500,現金,500,文具,,,,課税10\n",
         "1行目: 「課税10」は税区分のリストにありません。リストから選んでください。"},
        // Blank lines and a header count as lines; a record starts where its first field does.
        {"counted past a header and a blank line",
         "日付,借方科目,借方金額,貸方科目,貸方金額,適用,並び替えキー\n\n" + good +
             "2024/05/02,消耗品費,500,現金,5000,\"文具\n二行目\",\n" + good,
         "4行目: 借方と貸方の金額が異なります。"},
        {"a line break in the description", good + "2024/05/02,消耗品費,500,現金,500,\"文具\n\",\n",
         "2行目: 適用に改行は入れられません。"},
        {"too few fields", good + "2024/05/02,消耗品費,500,現金,500,文具\n",
         std::string("2行目: ") + messages::kCsvFieldCount},
        {"too many fields", "2024/05/02,消耗品費,500,現金,500,文具,,,,,x\n",
         std::string("1行目: ") + messages::kCsvFieldCount},
        {"a quote never closed", good + "2024/05/02,消耗品費,500,現金,500,\"文具,\n" + good,
         std::string("2行目: ") + messages::kCsvQuoteNotClosed},
        {"a description the file would cut",
         "2024/05/02,消耗品費,500,現金,500,あいうえおかきくけこさしすせそた,\n",
         "1行目: 適用が長すぎます。半角 30 文字 (全角 15 文字) までにしてください。"},
        {"a 取引先 the file would cut",
         "2024/05/02,消耗品費,500,現金,500,文具,,あいうえおかきくけこさしすせそた,,\n",
         "1行目: 取引先が長すぎます。半角 30 文字 (全角 15 文字) までにしてください。"},
        {"a character the file cannot hold", "2024/05/02,消耗品費,500,現金,500,文具𠮷,\n",
         "1行目: " + unencodable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory folder;
        ledger_ = folder.file("2024.tlyb");
        rows_ = folder.file("rows.csv");
        save(appendTestLedger());
        // Only the error text is compared, so out_ is left to accumulate.
        err_.str("");
        EXPECT_EQ(append(c.csv), kExitFailure);
        EXPECT_EQ(err_.str(), c.message + "\n");
        // Byte equality with the snapshot and a folder holding only the two files together show
        // that a refusal writes nothing.
        EXPECT_EQ(readWholeFile(ledger_), ledgerBytes_);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"2024.tlyb", "rows.csv"}));
    }
}

// In a tax-excluded book, --gross splits each taxable row into net and tax: 11,000 at 10% gives
// 10,000 and 1,000, and 5,400 at 8% gives 5,000 and 400, that is net = gross × 100 / (100 + rate).
// The 非課税仕入 row stays whole, and each tax row carries the party and description of its row.
TEST_F(AppendCommandTest, GrossAmountsAreSplitInTaxExcludedBooksAsTheEntryWindowSplitsThem) {
    save(appendTestLedger(true));
    const std::string csv =
        "2024/05/01,仕入高,\"11,000\",現金,\"11,000\",材料,,山田商会,,課税仕入10%\n"
        "2024/05/02,現金,\"5,400\",売上高,\"5,400\",弁当,,,,課税売上8%（軽減）\n"
        "2024/05/03,消耗品費,330,現金,330,切手,,,,非課税仕入\n";
    ASSERT_EQ(append(csv, true), kExitSuccess) << err_.str();
    EXPECT_EQ(err_.str(), "");

    const LedgerDocument document = reopened();
    EXPECT_EQ(appendedRowTexts(document),
              (std::vector<std::string>{
                  "2024/04/10 現金 50,000 売上高 50,000 売上A",
                  "2024/05/01 仮払消費税 1,000 現金 1,000 材料 取引先:山田商会 消費税額の行",
                  "2024/05/01 仕入高 10,000 現金 10,000 材料 取引先:山田商会 課税仕入10%",
                  "2024/05/02 現金 5,000 売上高 5,000 弁当 課税売上8%（軽減）",
                  "2024/05/02 現金 400 仮受消費税 400 弁当 消費税額の行",
                  "2024/05/03 消耗品費 330 現金 330 切手 非課税仕入",
                  "2024/06/10 仕入高 20,000 現金 20,000 仕入B",
              }));
    // Each pair linked as the entry window links it, and apart from the other pair.
    const Journal& journal = document.journal();
    // Partners are found by journal index: the purchase at 2 pairs with its tax row at 1, and the
    // sale at 3 with its tax row at 4. The two taxLink values differ, so the pairs cannot be
    // confused, and the non-taxable row at 5 has no partner.
    EXPECT_EQ(taxPartnerOf(journal, 2), 1u);
    EXPECT_EQ(taxPartnerOf(journal, 3), 4u);
    EXPECT_NE(journal[1].attributes.taxLink, journal[4].attributes.taxLink);
    EXPECT_EQ(taxPartnerOf(journal, 5), std::nullopt);
    // One step a CSV row: a row and its tax row are one.
    EXPECT_EQ(historyEntries().size(), 3u);
}

// The first row has no tax code, so it needs no tax account and passes. The refusal comes from the
// taxable second row, and even the valid first row is not booked.
TEST_F(AppendCommandTest, GrossRefusesATaxExcludedBookWithoutItsTaxAccount) {
    save(appendTestLedger(true, false));
    EXPECT_EQ(append("2024/05/03,消耗品費,330,現金,330,切手,,,,\n"
                     "2024/05/01,仕入高,\"11,000\",現金,\"11,000\",材料,,,,課税仕入10%\n",
                     true),
              kExitFailure);
    EXPECT_EQ(err_.str(), "2行目: " + messages::taxAccountMissing("仮払消費税") + "\n");
    EXPECT_EQ(readWholeFile(ledger_), ledgerBytes_);
}

// Without --gross a 税抜経理 book takes net rows: a taxable row and the row of its tax, as
// journal writes a pair, are linked again; a taxable row without one is booked alone, and said.
TEST_F(AppendCommandTest, NetRowsAndTheirTaxRowsArePairedAgainInTaxExcludedBooks) {
    save(appendTestLedger(true));
    const std::string csv =
        "2024/05/01,仮払消費税,\"1,000\",現金,\"1,000\",材料,20240501152,山田商会,,\r\n"
        "2024/05/01,仕入高,\"10,000\",現金,\"10,000\",材料,20240501501,山田商会,,課税仕入10%\r\n"
        "2024/05/09,仕入高,\"2,000\",現金,\"2,000\",単独,,,,課税仕入10%\r\n";
    ASSERT_EQ(append(csv), kExitSuccess) << err_.str();
    EXPECT_EQ(err_.str(), std::string("3行目: ") + messages::kNetRowWithoutTaxRow + "\n");

    const LedgerDocument document = reopened();
    const Journal& journal = document.journal();
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(appendedRowText(journal[1]),
              "2024/05/01 仮払消費税 1,000 現金 1,000 材料 取引先:山田商会 消費税額の行");
    EXPECT_EQ(taxPartnerOf(journal, 2), 1u);
    EXPECT_EQ(appendedRowText(journal[3]), "2024/05/09 仕入高 2,000 現金 2,000 単独 課税仕入10%");
    EXPECT_EQ(journal[3].attributes.taxLink, 0u);
    EXPECT_EQ(historyEntries().size(), 2u);
}

// The journal command's CSV output is fed back through append without --gross into a copy with the
// same chart and no rows, and the copy's journal output must match exactly. In the tax-excluded
// book this exercises re-pairing of net and tax rows; the description with a comma checks that
// quoting survives the round trip.
TEST_F(AppendCommandTest, TheJournalsOwnCsvAppendedToAnEmptyCopyGivesTheSameRows) {
    for (const bool taxExcluded : {false, true}) {
        SCOPED_TRACE(taxExcluded ? "税抜経理" : "税込経理");
        ScratchDirectory folder;
        // The rows made by booking gross rows, so that a 税抜経理 book holds pairs.
        ledger_ = folder.file("2024.tlyb");
        rows_ = folder.file("gross.csv");
        save(appendTestLedger(taxExcluded));
        ASSERT_EQ(append("2024/05/01,仕入高,\"11,000\",現金,\"11,000\",材料,,山田商会,,"
                         "課税仕入10%\n"
                         "2024/05/02,現金,\"5,400\",売上高,\"5,400\",\"弁当, 軽減\",,,,"
                         "課税売上8%（軽減）\n",
                         true),
                  kExitSuccess)
            << err_.str();
        std::ostringstream original;
        const std::vector<std::string_view> journal{"journal", ledger_};
        // The date is the same one append used, so both journal outputs are produced under the
        // same conditions.
        ASSERT_EQ(runReport(journal, original, err_, CalendarDate{2024, 7, 1}), kExitSuccess);

        LedgerDocument empty = appendTestLedger(taxExcluded, true, false);
        ledger_ = folder.file("copy.tlyb");
        rows_ = folder.file("journal.csv");
        save(std::move(empty));
        ASSERT_EQ(append(original.str()), kExitSuccess) << err_.str();
        std::ostringstream copied;
        const std::vector<std::string_view> copy{"journal", ledger_};
        ASSERT_EQ(runReport(copy, copied, err_, CalendarDate{2024, 7, 1}), kExitSuccess);
        EXPECT_EQ(copied.str(), original.str());
    }
}

TEST_F(AppendCommandTest, ALedgerAnotherProgramHoldsIsRefused) {
    save(appendTestLedger());
    // The test holds the lock itself, standing in for another program. A second acquire must
    // report HeldElsewhere with a holder text, and that same text must appear in append's refusal.
    const LedgerLock::Attempt other = LedgerLock::acquire(ledger_);
    ASSERT_TRUE(std::holds_alternative<LedgerLock>(other));
    const LedgerLock::Attempt again = LedgerLock::acquire(ledger_);
    ASSERT_TRUE(std::holds_alternative<LedgerLock::HeldElsewhere>(again));
    const std::string holder = std::get<LedgerLock::HeldElsewhere>(again).holder;
    // The listing is taken while the lock is held, so it already includes whatever files the lock
    // made. After the run the only new entry allowed is rows.csv.
    const std::vector<std::string> before = scratch_.entries();

    EXPECT_EQ(append("2024/05/01,消耗品費,500,現金,500,文具,\n"), kExitFailure);
    EXPECT_EQ(err_.str(), heldElsewhereText(messages::kSaveRefusedAsHeld, holder) + "\n");
    EXPECT_EQ(readWholeFile(ledger_), ledgerBytes_);
    std::vector<std::string> after = before;
    after.push_back("rows.csv");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(scratch_.entries(), after);
}

// The session goes out of scope without saving, which leaves a recovery log beside the ledger.
// append must refuse rather than write over the pending changes, and both the ledger and the log
// must stay byte-for-byte the same.
TEST_F(AppendCommandTest, ChangesAProgramLeftUnsavedAreNotWrittenOver) {
    save(appendTestLedger());
    {
        // A program that booked a row and ended without saving.
        LedgerSession session;
        // The claim argument is evaluated before open runs, so the path is claimed first and that
        // claim is passed in.
        ASSERT_EQ(session.open(ledger_, session.claim(ledger_)), OpenStatus::opened);
        const LedgerStep step = addEntryStep(
            JournalRow{"2024/05/05", "消耗品費", "100", "現金", "100", "未保存", "20240505502"});
        session.apply(step.changes, HistoryEntry::Step::made);
    }
    const std::string log = readWholeFile(recoveryPathFor(ledger_));

    EXPECT_EQ(append("2024/05/01,消耗品費,500,現金,500,文具,\n"), kExitFailure);
    EXPECT_EQ(err_.str(), std::string(messages::kRecoveryPending) + "\n");
    EXPECT_EQ(readWholeFile(ledger_), ledgerBytes_);
    EXPECT_EQ(readWholeFile(recoveryPathFor(ledger_)), log);
}

}  // namespace
}  // namespace tallyleaf::cli
