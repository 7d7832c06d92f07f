// 取引先, 登録番号 and 税区分 in the entry area and the correction window; 税抜経理 pairs.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/tax_pairs.h"
#include "tax/registration_number.h"
#include "tax/tax_messages.h"
#include "tests/support/entry_test_support.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/qt_text.h"
#include "tests/support/window_test_support.h"
#include "workspace/journal_correction_window.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf::testing {
namespace {

// "T", the check digit of the 12 digits, the 12 digits.
std::string registered(const char* twelveDigits) {
    // Builds a 14-character string: "T", then the check digit that corporateNumberCheckDigit gives
    // for the twelve digits, then the twelve digits themselves.
    return "T" + std::to_string(corporateNumberCheckDigit(twelveDigits).value()) + twelveDigits;
}

JournalRow partyRow(std::string date, const char* party, std::string number) {
    // The key is the date without slashes followed by 540, the code of 消耗品費 in taxLedger:
    // "2004/01/05" gives "20040105540".
    std::string key = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + "540";
    JournalRow row{date, "消耗品費", "1,100", "現金", "1,100", "文具", std::move(key)};
    row.attributes.party = party;
    // An empty number here stands for a row booked with a party but no registration number.
    row.attributes.registrationNumber = std::move(number);
    return row;
}

// A chart with both tax accounts, so taxed entries can book their tax row. The tests edit or
// remove accounts from it to exercise the proposals and refusals.
LedgerDocument taxLedger() {
    return LedgerBuilder()
        .company("見本商店")
        .account("101", "現金", "資産", "100,000")
        .account("150", "仮払消費税", "資産")
        .account("250", "仮受消費税", "負債")
        .account("401", "売上", "収益")
        .account("540", "消耗品費", "費用")
        .account("550", "支払利息", "費用")
        .build();
}

class TaxEntryWindowTest : public MainWindowFixture {
protected:
    // The ledger is switched to tax-excluded bookkeeping. Under it, a taxed entry is booked as a
    // net row plus a tax row.
    TaxEntryWindowTest() {
        load(ledgerModel, taxLedger());
        CompanyInfo company = ledgerModel.document().company;
        company.tax.bookkeeping = TaxSettings::Bookkeeping::taxExcluded;
        ledgerModel.setCompany(company);
    }

    // Looks up a child of the main window by object name, as QWidget unless a type is given.
    template <typename Widget = QWidget>
    Widget* part(const char* name) const {
        return child<Widget>(window, name);
    }
    QComboBox* taxCode() const { return part<QComboBox>("taxCodeChooser"); }
    QComboBox* party() const { return part<QComboBox>("partyChooser"); }
    QLineEdit* number() const { return part<QLineEdit>("registrationNumberBox"); }

    // Fills the entry area without pressing 追加. Both sides get the same amount, and the accounts
    // are set as edit text, so the chooser proposes a tax code from what was typed.
    void fill(const char* debit, const char* credit, const char* amount) const {
        part<QLineEdit>("entryDateBox")->setText("2004/01/20");
        part<QComboBox>("debitAccountChooser")->setEditText(q(debit));
        part<QLineEdit>("debitAmountBox")->setText(q(amount));
        part<QComboBox>("creditAccountChooser")->setEditText(q(credit));
        part<QLineEdit>("creditAmountBox")->setText(q(amount));
        part<QLineEdit>("descriptionBox")->setText(q("文具"));
    }
    void add() const { press(window, "addEntryButton"); }
    std::size_t rows() const { return ledgerModel.document().journal().size(); }
    void showWindow() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // As the user picks: with the keyboard, so that the chooser reports the pick as the user's.
    void pickCode(const char* label) const {
        taxCode()->setFocus(Qt::MouseFocusReason);
        taxCode()->setCurrentIndex(taxCode()->findText(q(label)) - 1);
        QTest::keyClick(taxCode(), Qt::Key_Down);
        ASSERT_EQ(taxCode()->currentText(), q(label));
    }
};

TEST_F(TaxEntryWindowTest, APurchaseInTaxExcludedBooksTheNetAndTheTaxAsOneUndoStep) {
    // 11,000 under a 10% purchase should split into 10,000 net and 1,000 tax.
    fill("消耗品費", "現金", "11,000");
    EXPECT_EQ(taxCode()->currentText(), q("課税仕入10%"));
    party()->setEditText(q("文具店"));
    const int steps = ledgerModel.undoStack().count();

    add();

    EXPECT_TRUE(boxes.shown().empty());
    const Journal& journal = ledgerModel.document().journal();
    ASSERT_EQ(journal.size(), 2u);
    // The tax row stands where its account's code puts it.
    const std::size_t taxPosition = journal[0].attributes.isTaxRow ? 0 : 1;
    const JournalRow net = journal[1 - taxPosition].toRow();
    const JournalRow tax = journal[taxPosition].toRow();
    EXPECT_EQ(std::vector({net.debitAccount, net.debitAmount, net.creditAccount}),
              std::vector<std::string>({"消耗品費", "10,000", "現金"}));
    EXPECT_EQ(std::vector({tax.debitAccount, tax.debitAmount, tax.creditAccount}),
              std::vector<std::string>({"仮払消費税", "1,000", "現金"}));
    EXPECT_EQ(net.attributes.taxCode, TaxCode::taxablePurchase10);
    EXPECT_EQ(tax.attributes.party, "文具店");
    // A shared taxLink is what ties the two rows into one pair.
    EXPECT_EQ(tax.attributes.taxLink, net.attributes.taxLink);
    // Both rows together add exactly one undo step.
    EXPECT_EQ(ledgerModel.undoStack().count(), steps + 1);
    // The next entry starts without the party; the accounts that stay propose their code.
    EXPECT_EQ(party()->currentText(), QString());
    EXPECT_EQ(number()->text(), QString());
    EXPECT_EQ(taxCode()->currentText(), q("課税仕入10%"));

    // Undo removes both rows of the pair, and redo brings both back.
    ledgerModel.undoStack().undo();
    EXPECT_EQ(rows(), 0u);
    ledgerModel.undoStack().redo();
    EXPECT_EQ(rows(), 2u);
}

TEST_F(TaxEntryWindowTest, TheAccountsProposeTheirCodeButNeverOverAHandPick) {
    showWindow();
    struct Step {
        const char* debit;
        const char* credit;
        const char* shown;
    };
    // A sales code comes from the credit side, a purchase code from the debit side; an account
    // of the balance sheet leaves the box as it is.
    const Step proposals[] = {
        {"消耗品費", "現金", "課税仕入10%"}, {"現金", "売上", "課税売上10%"},
        {"現金", "現金", "課税売上10%"},     {"支払利息", "現金", "非課税仕入"},
        {"売上", "消耗品費", "非課税仕入"},
    };
    for (const Step& s : proposals) {
        SCOPED_TRACE(s.debit + std::string("/") + s.credit);
        fill(s.debit, s.credit, "1,100");
        EXPECT_EQ(taxCode()->currentText(), q(s.shown));
    }

    // A code picked by hand holds through a fill whose accounts would propose another, and it is
    // booked as outOfScope.
    pickCode("不課税");
    fill("消耗品費", "売上", "1,100");
    EXPECT_EQ(taxCode()->currentText(), q("不課税"));
    add();
    EXPECT_EQ(ledgerModel.document().journal()[0].attributes.taxCode, TaxCode::outOfScope);
    // The pick was for that entry only.
    fill("支払利息", "現金", "1,100");
    EXPECT_EQ(taxCode()->currentText(), q("非課税仕入"));
}

TEST_F(TaxEntryWindowTest, AnAccountsOwnCodeIsProposedBeforeItsDefault) {
    auto accounts = ledgerModel.document().accounts();
    // A code set on the account itself should beat the default proposal for an expense account.
    for (AccountRow& account : accounts) {
        if (account.name == "消耗品費")
            account.attributes.taxCode = TaxCode::taxablePurchase8Reduced;
    }
    ledgerModel.replaceChart(accounts);
    fill("消耗品費", "現金", "1,080");
    EXPECT_EQ(taxCode()->currentText(), q("課税仕入8%（軽減）"));
}

TEST_F(TaxEntryWindowTest, AKnownPartyFillsItsLastNumberUnlessTheUserTypedOne) {
    const std::string first = registered("234567890123");
    const std::string last = registered("345678901234");
    // Two numbers for the same party; the later one is expected wherever that party is chosen.
    ledgerModel.addJournalRow(partyRow("2004/01/05", "山田文具", first));
    ledgerModel.addJournalRow(partyRow("2004/01/06", "山田文具", last));
    // A later row without a number does not hide the last number given.
    ledgerModel.addJournalRow(partyRow("2004/01/07", "山田文具", ""));
    ledgerModel.addJournalRow(partyRow("2004/01/08", "青空商会", ""));
    showWindow();

    party()->setFocus(Qt::MouseFocusReason);
    QStringList listed;
    for (int i = 0; i < party()->count(); ++i) listed << party()->itemText(i);
    // Each party appears once in the chooser, however many rows it has.
    EXPECT_EQ(listed, (QStringList{q("山田文具"), q("青空商会")}));

    party()->setCurrentIndex(0);
    EXPECT_EQ(number()->text(), q(last));
    // Another party replaces the number it filled, and one without a number empties it.
    party()->setCurrentIndex(1);
    EXPECT_EQ(number()->text(), QString());
    party()->setEditText(q("山田文具"));
    EXPECT_EQ(number()->text(), q(last));

    // A number the user typed is kept when the party changes, even to a party with no number on
    // file.
    number()->setText(q(first));
    party()->setEditText(q("青空商会"));
    EXPECT_EQ(number()->text(), q(first));
}

TEST_F(TaxEntryWindowTest, TheNumberBoxTakesFullWidthInputAsHalfWidth) {
    const std::string valid = registered("234567890123");
    QString typed(QChar(0xFF34));  // Ｔ
    // Each digit maps to its full-width form by offset from U+FF10: '0' becomes U+FF10, '3'
    // becomes U+FF13.
    for (const char digit : valid.substr(1)) typed += QChar(0xFF10 + (digit - '0'));
    commitText(number(), typed);
    EXPECT_EQ(number()->text(), q(valid));

    fill("消耗品費", "現金", "1,100");
    add();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ledgerModel.document().journal()[0].attributes.registrationNumber, valid);
}

// One case of number input: what is typed, the single box expected, the answer to give, and the
// journal size after 追加.
struct NumberCase {
    const char* name;
    std::string typed;
    // The box the program asks with, and the answer; nothing shown for a good number.
    std::vector<ShownMessage> shown;
    MessageAnswer answer;
    std::size_t rowsAfter;
};

TEST_F(TaxEntryWindowTest, AMalformedNumberIsRefusedAndAWrongCheckDigitAsked) {
    std::string wrongDigit = registered("234567890123");
    // Adding 1 to the check digit, with 9 wrapping to 0, always gives a digit different from the
    // correct one.
    wrongDigit[1] = wrongDigit[1] == '9' ? '0' : static_cast<char>(wrongDigit[1] + 1);
    // The expected icon is taken from readRegistrationNumber's own refusal, so the test follows
    // whatever icon that function uses.
    const ShownMessage malformed = okMessage(messages::kRegistrationNumberMalformed,
                                             readRegistrationNumber("T123").refusal->icon);
    const std::string question = std::string(messages::kRegistrationNumberCheckDigit) + "\n" +
                                 messages::kBookDespiteCheckDigit;
    const ShownMessage asked{q(question), MessageIcon::warning, MessageButtons::yesNo,
                             MessageAnswer::no};
    // The malformed cases need no queued answer. Only the check-digit question is yes/no, and only
    // a yes books the pair of two rows.
    const NumberCase cases[] = {
        {"tooShort", "T123", {malformed}, MessageAnswer::ok, 0},
        {"noT", "1234567890123", {malformed}, MessageAnswer::ok, 0},
        {"digitTooMany", wrongDigit + "4", {malformed}, MessageAnswer::ok, 0},
        {"checkDigitNo", wrongDigit, {asked}, MessageAnswer::no, 0},
        {"checkDigitYes", wrongDigit, {asked}, MessageAnswer::yes, 2},
    };
    showWindow();
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(rows(), 0u);
        fill("消耗品費", "現金", "1,100");
        number()->setText(q(c.typed));
        // An answer is queued only for the yes/no question.
        if (c.answer != MessageAnswer::ok) boxes.answer(c.answer);
        boxes.forget();

        add();

        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().front().text, c.shown.front().text);
        EXPECT_EQ(boxes.shown().front().icon, c.shown.front().icon);
        EXPECT_EQ(boxes.shown().front().buttons, c.shown.front().buttons);
        EXPECT_EQ(rows(), c.rowsAfter);
        // After a refusal, focus goes back to the number box.
        if (c.rowsAfter == 0) {
            EXPECT_EQ(focusedControl(), "registrationNumberBox");
        }
        // Undoing the booked pair brings the journal back to empty, which the assert at the top of
        // the loop requires.
        if (rows() != 0) ledgerModel.undoStack().undo();
    }
}

TEST_F(TaxEntryWindowTest, AnEntryIsRefusedWhenItsTaxAccountIsMissing) {
    auto accounts = ledgerModel.document().accounts();
    std::erase_if(accounts, [](const AccountRow& a) { return a.name == kSalesTaxAccount; });
    ledgerModel.replaceChart(accounts);
    fill("現金", "売上", "1,100");

    add();

    // The entry is refused with an error box that names the missing account, and no row is booked.
    EXPECT_EQ(boxes.shown(),
              std::vector{okMessage(messages::taxAccountMissing(kSalesTaxAccount).c_str(),
                                    MessageIcon::error)});
    EXPECT_EQ(rows(), 0u);
}

TEST_F(TaxEntryWindowTest, EitherRowOfAPairOpensTheEntryAsTypedAndCorrectsBoth) {
    fill("消耗品費", "現金", "11,000");
    party()->setEditText(q("文具店"));
    add();
    ASSERT_EQ(rows(), 2u);
    const std::size_t taxRow = ledgerModel.document().journal()[0].attributes.isTaxRow ? 0 : 1;

    // Opened from the tax row, the correction window still shows the gross 11,000 under 消耗品費 as it
    // was typed.
    JournalCorrectionWindow correction(ledgerModel, boxes,
                                       ledgerModel.document().journal().idAt(taxRow));
    const auto box = [&](const char* name) { return child<QLineEdit>(correction, name); };
    const auto chooser = [&](const char* name) { return child<QComboBox>(correction, name); };
    EXPECT_EQ(box("debitAmountBox")->text(), q("11,000"));
    EXPECT_EQ(chooser("debitAccountChooser")->currentText(), q("消耗品費"));
    EXPECT_EQ(chooser("partyChooser")->currentText(), q("文具店"));
    EXPECT_EQ(chooser("taxCodeChooser")->currentText(), q("課税仕入10%"));

    // A new gross of 22,000 should re-split into 20,000 net and 2,000 tax.
    box("debitAmountBox")->setText("22,000");
    box("creditAmountBox")->setText("22,000");
    const int steps = ledgerModel.undoStack().count();
    press(correction, "changeButton");

    EXPECT_TRUE(boxes.shown().empty());
    const Journal& journal = ledgerModel.document().journal();
    ASSERT_EQ(journal.size(), 2u);
    std::vector<std::string> amounts;
    for (const auto row : journal) amounts.emplace_back(row.debitAmount);
    // Sorted as strings, "2,000" comes before "20,000" because ',' sorts below '0'. The same holds
    // for "1,000" and "10,000" after the undo.
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<std::string>{"2,000", "20,000"}));
    // Correcting both rows together is one undo step, and undoing it restores the original pair.
    EXPECT_EQ(ledgerModel.undoStack().count(), steps + 1);
    ledgerModel.undoStack().undo();
    amounts.clear();
    for (const auto row : journal) amounts.emplace_back(row.debitAmount);
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<std::string>{"1,000", "10,000"}));
}

}  // namespace
}  // namespace tallyleaf::testing
