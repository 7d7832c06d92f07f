// 税抜経理: an entry with tax is a row and its tax row, booked, corrected, deleted and taken back
// as one step, through the session as the windows and the command line use it.
#include "session/tax_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ledger/recovery_log.h"
#include "session/ledger_session.h"
#include "session/ledger_steps.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {
namespace {

// Every case gets the same chart, with both tax accounts, and the one 5,000 entry, so the session
// tests below start from a journal of one row. Only the bookkeeping mode differs, and it is set on
// the built document.
LedgerDocument pairLedger(TaxSettings::Bookkeeping bookkeeping) {
    auto document = LedgerBuilder()
                        .company("山田商店", "12月期末", "2026年")
                        .account("101", "現金", "資産")
                        .account("135", "売掛金", "資産")
                        .account("181", "仮払消費税", "資産")
                        .account("281", "仮受消費税", "負債")
                        .account("401", "売上高", "収益")
                        .account("520", "消耗品費", "費用")
                        .entry("2026/04/01", "現金", "売上高", "5,000", "前からの行")
                        .build();
    document.company.tax.bookkeeping = bookkeeping;
    return document;
}

// The same amount goes on both sides, as a balanced entry is typed in the window. Party,
// registration number and the tax code's label are filled in as texts, so the split tests can
// check what is carried onto the tax row.
JournalRow typedRow(const std::string& debit, const std::string& credit, const std::string& amount,
                    TaxCode code, const LedgerDocument& document) {
    JournalEntryTexts texts{"2026/4/2", debit, amount, credit, amount, "文具"};
    texts.party = "文具店";
    texts.registrationNumber = "T1234567890123";
    texts.taxCode = std::string(taxCodeLabel(code));
    return buildJournalRow(texts, document);
}

// A refusal becomes a test failure carrying its notice text, and an empty row list is returned.
// The comparison that follows then fails with the reason shown instead of throwing from std::get.
std::vector<JournalRow> rowsOf(const std::variant<std::vector<JournalRow>, EntryRefusal>& result) {
    if (const auto* refusal = std::get_if<EntryRefusal>(&result)) {
        ADD_FAILURE() << refusal->notice.text;
        return {};
    }
    return std::get<std::vector<JournalRow>>(result);
}

// Holds only the columns whose expected values each case can state. The tax link is a generated
// number, so it is checked apart from these.
struct Booked {
    std::string debit, debitAmount, credit, creditAmount;
    bool taxRow;
};

std::vector<Booked> bookedOf(const std::vector<JournalRow>& rows) {
    std::vector<Booked> booked;
    for (const auto& row : rows) {
        booked.push_back({row.debitAccount, row.debitAmount, row.creditAccount, row.creditAmount,
                          row.attributes.isTaxRow});
    }
    return booked;
}

// EXPECT_EQ on vectors of Booked needs this equality and the PrintTo beside it, which gtest finds
// in this namespace and uses to print a mismatch readably.
bool operator==(const Booked& a, const Booked& b) {
    return a.debit == b.debit && a.debitAmount == b.debitAmount && a.credit == b.credit &&
           a.creditAmount == b.creditAmount && a.taxRow == b.taxRow;
}
void PrintTo(const Booked& b, std::ostream* out) {
    *out << b.debit << " " << b.debitAmount << " / " << b.credit << " " << b.creditAmount
         << (b.taxRow ? " (tax)" : "");
}

// Splitting takes the tax out of the gross. A purchase of 1,100 at 10% is 1,000 on the expense
// plus 100 on 仮払消費税, both against 現金. A sale of 1,080 at the reduced 8% is 1,000 to 売上高 plus 80
// credited to 仮受消費税. The transitional case still puts the full 1,000 of 11,000 on the tax row. Ten
// yen at 10% holds under one yen of tax (10 × 10/110 ≈ 0.91), and the case expects no tax row from
// it.
TEST(TaxPairs, AnEntryIsSplitOnlyWhereTheBooksAreKeptNetOfTax) {
    using B = TaxSettings::Bookkeeping;
    const struct {
        const char* name;
        B bookkeeping;
        const char* debit;
        const char* credit;
        const char* amount;
        TaxCode code;
        std::vector<Booked> booked;
    } cases[] = {
        {"税込経理 books the gross",
         B::taxIncluded,
         "消耗品費",
         "現金",
         "1,100",
         TaxCode::taxablePurchase10,
         {{"消耗品費", "1,100", "現金", "1,100", false}}},
        {"a purchase",
         B::taxExcluded,
         "消耗品費",
         "現金",
         "1,100",
         TaxCode::taxablePurchase10,
         {{"消耗品費", "1,000", "現金", "1,000", false},
          {"仮払消費税", "100", "現金", "100", true}}},
        {"a reduced-rate sale",
         B::taxExcluded,
         "売掛金",
         "売上高",
         "1,080",
         TaxCode::taxableSales8Reduced,
         {{"売掛金", "1,000", "売上高", "1,000", false},
          {"売掛金", "80", "仮受消費税", "80", true}}},
        {"a transitional purchase books its whole tax",
         B::taxExcluded,
         "消耗品費",
         "現金",
         "11,000",
         TaxCode::taxablePurchase10Transitional,
         {{"消耗品費", "10,000", "現金", "10,000", false},
          {"仮払消費税", "1,000", "現金", "1,000", true}}},
        {"an exempt purchase carries no tax",
         B::taxExcluded,
         "消耗品費",
         "現金",
         "1,100",
         TaxCode::exemptPurchase,
         {{"消耗品費", "1,100", "現金", "1,100", false}}},
        {"tax that rounds to nothing makes no tax row",
         B::taxExcluded,
         "消耗品費",
         "現金",
         "10",
         TaxCode::taxablePurchase10,
         {{"消耗品費", "10", "現金", "10", false}}},
    };
    // Each case builds a fresh ledger because the bookkeeping mode is part of the document.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = pairLedger(c.bookkeeping);
        const auto rows =
            rowsOf(rowsOfEntry(typedRow(c.debit, c.credit, c.amount, c.code, document), document));
        EXPECT_EQ(bookedOf(rows), c.booked);
        // For a split entry, both rows share one nonzero link. The tax row repeats the party,
        // registration number and description, but its tax code is none, so the code stays only on
        // the row it was typed on.
        if (rows.size() == 2) {
            EXPECT_EQ(rows[0].attributes.taxLink, rows[1].attributes.taxLink);
            EXPECT_NE(rows[0].attributes.taxLink, 0U);
            EXPECT_EQ(rows[1].attributes.party, "文具店");
            EXPECT_EQ(rows[1].attributes.registrationNumber, "T1234567890123");
            EXPECT_EQ(rows[1].attributes.taxCode, TaxCode::none);
            EXPECT_EQ(rows[0].attributes.taxCode, c.code);
            EXPECT_EQ(rows[1].description, rows[0].description);
        }
    }
}

// The purchase tax account is taken out of the chart before typing, so the split has nowhere to
// book its tax. The refusal must name that account in 「」.
TEST(TaxPairs, WithoutItsTaxAccountTheEntryIsRefusedNamingIt) {
    auto document = pairLedger(TaxSettings::Bookkeeping::taxExcluded);
    auto accounts = document.accounts();
    std::erase_if(accounts, [](const AccountRow& a) { return a.name == "仮払消費税"; });
    document.replaceChart(accounts);
    const auto result = rowsOfEntry(
        typedRow("消耗品費", "現金", "1,100", TaxCode::taxablePurchase10, document), document);
    ASSERT_TRUE(std::holds_alternative<EntryRefusal>(result));
    EXPECT_NE(std::get<EntryRefusal>(result).notice.text.find("「仮払消費税」"), std::string::npos);
}

// The ledger is saved and then opened through the session, so every step goes through
// session.apply and is written to the recovery log at recoveryPathFor(path), which the last test
// reads back.
class TaxPairSessionTest : public ::testing::Test {
protected:
    TaxPairSessionTest() {
        auto book = pairLedger(TaxSettings::Bookkeeping::taxExcluded);
        EXPECT_EQ(saveLedgerFile(book, path).status, SaveStatus::saved);
        EXPECT_EQ(session.openFile(path), OpenStatus::opened);
    }
    // Returns the changes that apply gives back. Passing them to apply again as Step::undone takes
    // the step back.
    std::vector<LedgerChange> make(const LedgerStep& step) {
        return session.apply(step.changes, HistoryEntry::Step::made);
    }
    // A 10% purchase typed against the session's current document and split, as the window would
    // book it.
    std::vector<JournalRow> entryRows(const char* amount) {
        return rowsOf(rowsOfEntry(
            typedRow("消耗品費", "現金", amount, TaxCode::taxablePurchase10, session.document()),
            session.document()));
    }
    // Amounts are matched as formatted strings, such as "1,000". On no match the test fails and 0
    // is returned, so the caller still gets a usable position.
    std::size_t positionOf(std::string_view debit, std::string_view amount) {
        const Journal& journal = session.document().journal();
        for (std::size_t i = 0; i < journal.size(); ++i) {
            if (journal[i].debitAccount == debit && journal[i].debitAmount == amount) return i;
        }
        ADD_FAILURE() << debit << " " << amount;
        return 0;
    }

    // Declared in this order because the members are built in it: path needs folder, and session
    // must exist before the constructor opens the file.
    ScratchDirectory folder;
    const std::string path = folder.file("books.tlyb");
    LedgerSession session;
};

// One row to start, plus the net and tax rows of the 1,100 purchase, makes 3. The history records
// the entry by its expense row.
TEST_F(TaxPairSessionTest, APairIsBookedTakenBackAndDeletedAsOneStep) {
    const auto undo = make(addEntryStep(entryRows("1,100")));
    ASSERT_EQ(session.document().journal().size(), 3U);
    EXPECT_EQ(session.changeHistory().entries.back().after.debitAccount, "消耗品費");
    session.apply(undo, HistoryEntry::Step::undone);
    EXPECT_EQ(session.document().journal().size(), 1U);

    make(addEntryStep(entryRows("1,100")));
    // Deleting the tax row deletes its row too; the history tells the row, not the tax row.
    const auto undelete =
        make(deleteEntryStep(session.document(), positionOf("仮払消費税", "100")));
    EXPECT_EQ(session.document().journal().size(), 1U);
    EXPECT_EQ(session.changeHistory().entries.back().before.debitAccount, "消耗品費");
    session.apply(undelete, HistoryEntry::Step::undone);
    EXPECT_EQ(session.document().journal().size(), 3U);
    // After the undelete, the restored 1,000 row must find its tax row again.
    EXPECT_TRUE(taxPartnerOf(session.document().journal(), positionOf("消耗品費", "1,000")));
}

// Two pairs make five rows: 1,100 gives 1,000 + 100, and 2,200 gives 2,000 + 200.
TEST_F(TaxPairSessionTest, CorrectingEitherRowCorrectsBoth) {
    make(addEntryStep(entryRows("1,100")));
    make(addEntryStep(entryRows("2,200")));
    const std::size_t taxRow = positionOf("仮払消費税", "100");
    // The correction window shows the entry as typed: gross, on its row.
    const JournalRow typed = typedEntryOf(session.document(), taxRow);
    EXPECT_EQ(typed.debitAccount, "消耗品費");
    EXPECT_EQ(typed.debitAmount, "1,100");

    // Re-typing 3,300 gross at 10% splits into 3,000 + 300. Both rows of the first pair are
    // replaced, so the journal stays at five rows.
    JournalEntryTexts texts = textsOf(typed);
    texts.debitAmount = texts.creditAmount = "3,300";
    const auto corrected =
        rowsOf(rowsOfEntry(buildJournalRow(texts, session.document()), session.document()));
    make(correctEntryStep(session.document(), taxRow, corrected));
    const Journal& journal = session.document().journal();
    ASSERT_EQ(journal.size(), 5U);
    const std::size_t net = positionOf("消耗品費", "3,000");
    const auto partner = taxPartnerOf(journal, net);
    ASSERT_TRUE(partner);
    EXPECT_EQ(journal[*partner].debitAmount, "300");
    // The other pair is untouched and still finds its own partner, not the new one.
    const auto other = taxPartnerOf(journal, positionOf("消耗品費", "2,000"));
    ASSERT_TRUE(other);
    EXPECT_EQ(journal[*other].debitAmount, "200");

    // Through the recovery log, the pair comes back as a pair.
    const auto logged = readRecoveryLog(recoveryPathFor(path));
    ASSERT_TRUE(logged);
    LedgerDocument replayed;
    ASSERT_EQ(openLedgerFile(replayed, path), OpenStatus::opened);
    ASSERT_TRUE(applyChanges(replayed, logged->changes));
    EXPECT_EQ(replayed.journal().toRows(), journal.toRows());
}

}  // namespace
}  // namespace tallyleaf::testing
