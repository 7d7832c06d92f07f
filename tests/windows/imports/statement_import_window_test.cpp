// 明細の取り込み as the user meets it: opened from the ファイル menu, a statement chosen and read
// into the preview, lines corrected, rules made and kept beside the ledger, the lines booked as one
// undo step, an unknown layout mapped once, and the refusals on the way.
#include "windows/imports/statement_import_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "bankimport/balance_proof.h"
#include "bankimport/import_messages.h"
#include "bankimport/rules_file.h"
#include "ledger/ledger_lock.h"
#include "tests/support/entry_test_support.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/qt_text.h"
#include "ui/cp932_inputs.h"
#include "windows/imports/import_preview_model.h"
#include "windows/imports/layout_mapping_dialog.h"

namespace tallyleaf::testing {
namespace statement_import_window_test {

using bankimport::ColumnRole;
using bankimport::ImportSettings;
namespace importText = bankimport::messages;

// A shop's bank account: 普通預金 opens at 100,000.
LedgerDocument importBook() {
    // The opening 100,000 fits the statement: its first 残高 is 100,000 − 5,500 = 94,500.
    return LedgerBuilder()
        .company("見本商店", "12月期末", "2025年度")
        .account("101", "現金", "資産")
        .account("131", "普通預金", "資産", "100,000")
        .account("150", "仮払金", "資産")
        .account("210", "未払金", "負債")
        .account("220", "仮受金", "負債")
        .account("410", "売上高", "収益")
        .account("620", "通信費", "費用")
        .account("650", "支払手数料", "費用")
        .build();
}

// The bank's CSV: two telephone bills, a customer paying in and a fee; each 残高 follows.
constexpr const char* kBankStatement =
    "日付,摘要,お支払金額,お預り金額,残高\r\n"
    "2025/04/01,ＮＴＴ電話料,5500,,94500\r\n"
    "2025/04/05,カ)ミホンショウジ,,33000,127500\r\n"
    "2025/04/10,ﾌﾘｺﾐﾃｽｳﾘｮｳ,440,,127060\r\n"
    "2025/05/01,ＮＴＴ電話料,4400,,122660\r\n";

// The same with the fee's line missing: the 残高 breaks between lines 3 and 4 of the file.
constexpr const char* kStatementWithGap =
    "日付,摘要,お支払金額,お預り金額,残高\r\n"
    "2025/04/01,ＮＴＴ電話料,5500,,94500\r\n"
    "2025/04/05,カ)ミホンショウジ,,33000,127500\r\n"
    "2025/05/01,ＮＴＴ電話料,4400,,122660\r\n";

// A header that no built-in layout knows, below a line about the account.
constexpr const char* kOddStatement =
    "口座番号,1234567\r\n"
    "処理日,ご利用内容,出した額,入れた額,のこり\r\n"
    "2025/04/01,ＮＴＴ電話料,5500,,94500\r\n"
    "2025/04/05,カ)ミホンショウジ,,33000,127500\r\n";

// Uses the main window, its commands, message boxes, file helpers and services from
// MainWindowFixture. Each test starts with shop.tlyb open from disk, so a rules file can sit
// beside it.
class StatementImportWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        ledgerPath = files.save(importBook(), "shop.tlyb");
        ASSERT_TRUE(commands.openLedger(ledgerPath));
        // Forgets what opening showed, so each test counts only its own messages.
        boxes.forget();
    }

    // Opens the ledger again, as on another day: whatever the window kept in memory is gone.
    void reopenLedger() {
        boxes.answer(MessageAnswer::yes);  // nothing unsaved is lost
        // The same StatementImportWindow object stays in use after this, so tests keep the
        // reference they already hold.
        ASSERT_TRUE(commands.openLedger(ledgerPath));
        boxes.forget();
    }

    StatementImportWindow& openImport() {
        // The menu item is found by its object name and triggered just as a click would.
        auto* item = window.findChild<QAction*>(QStringLiteral("meisaitorikomi"));
        EXPECT_NE(item, nullptr);
        item->trigger();
        return window.statementImportWindow();
    }

    // Writes the statement and reads it through 参照...
    StatementImportWindow& readThroughBrowse(const char* bytes, const char* name = "april.csv") {
        files.writeBytes(name, bytes);
        StatementImportWindow& import = openImport();
        // The answer is queued before 参照 is pressed. The press then takes the chosen path and
        // reads it straight away.
        services.openFiles().answer(q(files.path(name)));
        press(import, "browseButton");
        return import;
    }

    template <typename Widget>
    Widget* part(const char* objectName) {
        return child<Widget>(window.statementImportWindow(), objectName);
    }
    QModelIndex cell(int line, int column) {
        return window.statementImportWindow().previewModel().index(line, column);
    }
    QString shown(int line, int column) { return cell(line, column).data().toString(); }
    // Returns what setData returns, so a refused value yields false and a test can check the
    // refusal.
    bool correct(int line, int column, const char* value) {
        return window.statementImportWindow().previewModel().setData(cell(line, column), q(value),
                                                                     Qt::EditRole);
    }
    std::vector<JournalRow> rows() { return journalRows(ledgerModel); }
    ImportSettings rulesOnDisk() {
        auto loaded = bankimport::loadRulesFile(bankimport::rulesPathFor(ledgerPath));
        EXPECT_TRUE(std::holds_alternative<ImportSettings>(loaded));
        // A rules file that fails to load records a failure and yields default settings, so the
        // comparisons fail instead of throwing.
        return std::holds_alternative<ImportSettings>(loaded) ? std::get<ImportSettings>(loaded)
                                                              : ImportSettings{};
    }

    std::string ledgerPath;
};

TEST_F(StatementImportWindowTest, OpensFromTheFileMenuWithItsBoxesNamedAndTheBankAccountFirst) {
    auto* item = window.findChild<QAction*>(QStringLiteral("meisaitorikomi"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), q("明細の取り込み(&I)..."));
    StatementImportWindow& import = openImport();
    EXPECT_TRUE(import.isVisible());
    EXPECT_FALSE(import.isModal());
    EXPECT_EQ(import.objectName(), "StatementImportWindow");
    EXPECT_EQ(import.windowTitle(), q("明細の取り込み"));

    // Each box has a label named after it plus "Label". The label is buddied to the box and
    // carries an & accelerator.
    for (const char* box : {"statementFileBox", "statementAccountChooser", "suspenseOutChooser",
                            "suspenseInChooser"}) {
        auto* label = import.findChild<QLabel*>(QString::fromLatin1(box) + "Label");
        ASSERT_NE(label, nullptr) << box;
        EXPECT_EQ(label->buddy(), import.findChild<QWidget*>(QString::fromLatin1(box)));
        EXPECT_TRUE(label->text().contains('&')) << box;
    }
    // The statement's account is an asset or a liability, 普通預金 first.
    EXPECT_EQ(choiceNames(part<QComboBox>("statementAccountChooser")),
              (std::vector<std::string>{"普通預金", "現金", "仮払金", "未払金", "仮受金"}));
    EXPECT_EQ(part<QComboBox>("suspenseOutChooser")->currentText(), q("仮払金"));
    EXPECT_EQ(part<QComboBox>("suspenseInChooser")->currentText(), q("仮受金"));
    // Nothing read, nothing to book.
    EXPECT_FALSE(part<QPushButton>("importButton")->isEnabled());
    EXPECT_FALSE(part<QPushButton>("makeRuleButton")->isEnabled());

    // It fits a 1280×800 screen and may be made larger.
    EXPECT_LE(import.minimumSizeHint().width(), 1280);
    EXPECT_LE(import.minimumSizeHint().height(), 800);
    // Unequal minimum and maximum sizes mean the window can be resized.
    EXPECT_NE(import.minimumSize(), import.maximumSize());
}

TEST_F(StatementImportWindowTest, ReadsTheStatementChosenIntoThePreview) {
    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    // The dialog starts in the ledger's folder.
    ASSERT_EQ(services.openFiles().started().size(), 1u);
    // The open dialog starts in the folder that holds the ledger.
    EXPECT_EQ(services.openFiles().started()[0], q(files.directory()));
    EXPECT_EQ(services.openFiles().captions()[0], q(importText::kStatementFileCaption));
    EXPECT_TRUE(boxes.shown().empty());

    EXPECT_EQ(part<QLineEdit>("statementFileBox")->text(), q(files.path("april.csv")));
    EXPECT_FALSE(part<QLabel>("layoutValue")->text().isEmpty());
    ASSERT_EQ(import.previewModel().rowCount(), 4);
    // The line column shows the file's line number, 2 for the first record below the header.
    EXPECT_EQ(shown(0, ImportPreviewModel::lineColumn), "2");
    EXPECT_EQ(shown(0, ImportPreviewModel::dateColumn), "2025/04/01");
    // Amounts gain thousands separators, and an empty amount stays empty.
    EXPECT_EQ(shown(0, ImportPreviewModel::paidOutColumn), "5,500");
    EXPECT_EQ(shown(0, ImportPreviewModel::paidInColumn), "");
    EXPECT_EQ(shown(1, ImportPreviewModel::paidInColumn), "33,000");
    // Books with no rows teach nothing: every line goes to its suspense account, to look at.
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(shown(line, ImportPreviewModel::stateColumn), q(importText::kStateNeedsReview));
        EXPECT_EQ(shown(line, ImportPreviewModel::basisColumn), q(importText::kBasisUndecided));
        EXPECT_EQ(cell(line, ImportPreviewModel::includeColumn).data(Qt::CheckStateRole),
                  Qt::Checked);
        EXPECT_TRUE(cell(line, ImportPreviewModel::dateColumn).data(Qt::BackgroundRole).isValid());
    }
    // A paid-out line takes the out suspense account 仮払金, and a paid-in line takes 仮受金.
    EXPECT_EQ(shown(0, ImportPreviewModel::counterAccountColumn), q("仮払金"));
    EXPECT_EQ(shown(1, ImportPreviewModel::counterAccountColumn), q("仮受金"));
    // Every 残高 follows on: 94,500 + 33,000 = 127,500, − 440 = 127,060, − 4,400 = 122,660. So no
    // break is shown.
    EXPECT_FALSE(part<QLabel>("balanceBreaks")->isVisibleTo(&import));
    EXPECT_EQ(part<QLabel>("previewCounts")->text(), q("取り込む行 4 件　要確認 4 件　重複 0 件"));
    EXPECT_TRUE(part<QPushButton>("importButton")->isEnabled());

    // Cancelling the dialog keeps what was read.
    services.openFiles().answer(std::nullopt);
    press(import, "browseButton");
    EXPECT_EQ(import.previewModel().rowCount(), 4);
}

TEST_F(StatementImportWindowTest, AFileThatCannotBeReadIsSaid) {
    StatementImportWindow& import = openImport();
    // With the file box empty, 読み込み only asks for a file.
    press(import, "readButton");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, q(importText::kChooseStatementFile));

    const std::string missing = files.path("missing.csv");
    part<QLineEdit>("statementFileBox")->setText(q(missing));
    press(import, "readButton");
    ASSERT_EQ(boxes.shown().size(), 2u);
    // The path is appended to the message, the icon is an error and the preview stays empty.
    EXPECT_EQ(boxes.shown()[1].text, q(importText::kStatementUnreadable) + q(missing));
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::error);
    EXPECT_EQ(import.previewModel().rowCount(), 0);
}

TEST_F(StatementImportWindowTest, ACorrectedLineIsBookedAndTheImportUndoneInOneStep) {
    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    // The counter account picked in the table's own editor.
    auto* table = part<QTableView>("previewTable");
    const QModelIndex counter = cell(0, ImportPreviewModel::counterAccountColumn);
    // Opens the delegate's own combo. commitData and closeEditor are emitted by hand, as the
    // delegate emits them when the user picks.
    table->edit(counter);
    auto* editor = table->findChild<QComboBox*>(QStringLiteral("counterAccountEditor"));
    ASSERT_NE(editor, nullptr);
    editor->setCurrentIndex(editor->findText(q("通信費")));
    emit table->itemDelegate()->commitData(editor);
    emit table->itemDelegate()->closeEditor(editor);

    EXPECT_EQ(shown(0, ImportPreviewModel::counterAccountColumn), q("通信費"));
    EXPECT_EQ(shown(0, ImportPreviewModel::basisColumn), q(importText::kBasisUser));
    EXPECT_EQ(shown(0, ImportPreviewModel::stateColumn), q(importText::kStateNew));
    // The account's own 税区分 comes with it, as in the entry area.
    EXPECT_EQ(shown(0, ImportPreviewModel::taxCodeColumn), q("課税仕入10%"));
    // A name the chart lacks is no counter account.
    EXPECT_FALSE(correct(1, ImportPreviewModel::counterAccountColumn, "交際費"));
    EXPECT_TRUE(correct(1, ImportPreviewModel::partyColumn, "株式会社見本商事"));
    EXPECT_TRUE(correct(1, ImportPreviewModel::counterAccountColumn, "売上高"));
    EXPECT_TRUE(correct(1, ImportPreviewModel::taxCodeColumn, "課税売上10%"));
    EXPECT_FALSE(correct(1, ImportPreviewModel::taxCodeColumn, "課税売上99%"));
    EXPECT_TRUE(correct(1, ImportPreviewModel::descriptionColumn, "4月分 売上代金"));
    // The fee is left out.
    ASSERT_TRUE(import.previewModel().setData(cell(2, ImportPreviewModel::includeColumn),
                                              Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(shown(2, ImportPreviewModel::stateColumn), q(importText::kStateExcluded));
    EXPECT_EQ(part<QLabel>("previewCounts")->text(), q("取り込む行 3 件　要確認 1 件　重複 0 件"));

    const int stepsBefore = ledgerModel.undoStack().count();
    press(import, "importButton");
    EXPECT_TRUE(boxes.shown().empty());

    // Paid out books the counter account in debit against 普通預金 in credit, and paid in is the
    // reverse. The untouched row 3 goes to 仮払金.
    const std::vector<JournalRow> booked = rows();
    ASSERT_EQ(booked.size(), 3u);
    EXPECT_EQ(booked[0].date, "2025/04/01");
    EXPECT_EQ(booked[0].debitAccount, "通信費");
    EXPECT_EQ(booked[0].creditAccount, "普通預金");
    EXPECT_EQ(booked[0].debitAmount, "5,500");
    EXPECT_EQ(booked[1].debitAccount, "普通預金");
    EXPECT_EQ(booked[1].creditAccount, "売上高");
    EXPECT_EQ(booked[1].description, "4月分 売上代金");
    EXPECT_EQ(booked[1].attributes.party, "株式会社見本商事");
    EXPECT_EQ(booked[1].attributes.taxCode, TaxCode::taxableSales10);
    EXPECT_EQ(booked[2].date, "2025/05/01");
    EXPECT_EQ(booked[2].debitAccount, "仮払金");
    for (const JournalRow& row : booked) EXPECT_FALSE(row.attributes.importId.empty());

    // One undo step, named by the account and the count.
    QUndoStack& stack = ledgerModel.undoStack();
    EXPECT_EQ(stack.count(), stepsBefore + 1);
    // The undo text names the statement's account and the count of lines booked.
    EXPECT_EQ(stack.undoText(), q("明細の取り込み 普通預金 3件"));
    // Read again, the booked lines are the books' now; the one left out is still new.
    EXPECT_EQ(shown(0, ImportPreviewModel::stateColumn), q(importText::kStateDuplicate));
    EXPECT_EQ(shown(2, ImportPreviewModel::stateColumn), q(importText::kStateExcluded));

    // A single undo removes all three rows and returns the stack index to where it was before the
    // import.
    stack.undo();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(stack.index(), stepsBefore);
    // The preview follows the books once the undo is done, the corrections kept.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(0, ImportPreviewModel::stateColumn), q(importText::kStateNew));
    EXPECT_EQ(shown(0, ImportPreviewModel::counterAccountColumn), q("通信費"));
    EXPECT_EQ(shown(1, ImportPreviewModel::counterAccountColumn), q("売上高"));
}

TEST_F(StatementImportWindowTest, AfterImportingTheBalancesAreComparedAndTheSameFileBooksNothing) {
    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    EXPECT_FALSE(part<QWidget>("balanceComparison")->isVisibleTo(&import));
    press(import, "importButton");
    // All four lines are booked, none being excluded, and no break stops them.
    ASSERT_EQ(rows().size(), 4u);

    EXPECT_TRUE(part<QWidget>("balanceComparison")->isVisibleTo(&import));
    EXPECT_EQ(part<QLabel>("closingBalanceDate")->text(), q("2025/05/01 の残高"));
    EXPECT_EQ(part<QLabel>("statementBalance")->text(), q("明細の残高 122,660"));
    // The books end at 100,000 − 5,500 + 33,000 − 440 − 4,400 = 122,660, the statement's last 残高,
    // so they agree.
    EXPECT_EQ(part<QLabel>("booksBalance")->text(), q("帳簿の残高 122,660"));
    EXPECT_EQ(part<QLabel>("balanceDifference")->text(), q(importText::kBalancesAgree));
    EXPECT_EQ(part<QLabel>("previewCounts")->text(), q("取り込む行 0 件　要確認 0 件　重複 4 件"));
    // What the books hold is neither checked nor corrected.
    const QModelIndex booked = cell(0, ImportPreviewModel::includeColumn);
    // A duplicate row can't be checked or edited, and setData refuses it.
    EXPECT_FALSE(booked.flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(cell(0, ImportPreviewModel::counterAccountColumn).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(import.previewModel().setData(booked, Qt::Checked, Qt::CheckStateRole));

    // The same file again, downloaded once more.
    press(import, "readButton");
    EXPECT_FALSE(part<QWidget>("balanceComparison")->isVisibleTo(&import));
    EXPECT_EQ(shown(3, ImportPreviewModel::stateColumn), q(importText::kStateDuplicate));
    const int steps = ledgerModel.undoStack().count();
    press(import, "importButton");
    // Nothing is left to book: one message, no new rows and no new undo step.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, q(importText::kNothingToImport));
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(ledgerModel.undoStack().count(), steps);
}

TEST_F(StatementImportWindowTest, ABalanceTheBooksMissIsShownInRed) {
    // A deposit typed by hand that the statement lacks: the books hold 1,000 more.
    ledgerModel.addJournalRow({"2025/04/20", "普通預金", "1,000", "現金", "1,000", "預け入れ"});
    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    press(import, "importButton");
    // 122,660 from the statement plus the 1,000 typed by hand gives 123,660 in the books, a
    // difference of 1,000.
    EXPECT_EQ(part<QLabel>("booksBalance")->text(), q("帳簿の残高 123,660"));
    EXPECT_EQ(part<QLabel>("balanceDifference")->text(),
              q(importText::closingDifferenceText("1,000")));
    EXPECT_TRUE(part<QLabel>("balanceDifference")->styleSheet().contains("color"));
}

TEST_F(StatementImportWindowTest, BreaksInTheBalanceAreShownAndAskedAboutBeforeBooking) {
    StatementImportWindow& import = readThroughBrowse(kStatementWithGap);
    auto* breaks = part<QLabel>("balanceBreaks");
    EXPECT_TRUE(breaks->isVisibleTo(&import));
    // 127,500 − 4,400 = 123,100, not the 122,660 shown, so the missing fee makes exactly one
    // break.
    ASSERT_EQ(import.preview().breaks.size(), 1u);
    EXPECT_EQ(breaks->text(), q(bankimport::breakMessage(import.preview().breaks[0])));

    // Answering no books nothing; answering yes next time books the three lines read.
    boxes.answer(MessageAnswer::no);
    press(import, "importButton");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0], question(importText::kImportDespiteBreaks, MessageAnswer::no));
    EXPECT_TRUE(rows().empty());

    boxes.answer(MessageAnswer::yes);
    press(import, "importButton");
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(StatementImportWindowTest, ARuleMadeFromACorrectionIsKeptAndProposesForTheOtherLines) {
    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    // With no current line, no rule can be made and the user is told so.
    press(import, "makeRuleButton");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, q(importText::kChooseLineForRule));

    ASSERT_TRUE(correct(0, ImportPreviewModel::counterAccountColumn, "通信費"));
    part<QTableView>("previewTable")->setCurrentIndex(cell(0, ImportPreviewModel::dateColumn));
    press(import, "makeRuleButton");
    // The count stays at one, so making the rule shows no further message.
    ASSERT_EQ(boxes.shown().size(), 1u);

    ASSERT_EQ(import.settings().rules.size(), 1u);
    EXPECT_EQ(import.settings().rules[0].counterAccount, "通信費");
    // Kept beside the ledger.
    EXPECT_EQ(rulesOnDisk(), import.settings());
    // The next month's bill follows the rule; the customer's payment does not.
    EXPECT_EQ(shown(3, ImportPreviewModel::counterAccountColumn), q("通信費"));
    EXPECT_EQ(shown(3, ImportPreviewModel::basisColumn), q(importText::kBasisRule));
    EXPECT_EQ(shown(3, ImportPreviewModel::stateColumn), q(importText::kStateNew));
    EXPECT_EQ(shown(1, ImportPreviewModel::basisColumn), q(importText::kBasisUndecided));
    EXPECT_EQ(shown(0, ImportPreviewModel::basisColumn), q(importText::kBasisUser));

    // Another day: the rule proposes from the start.
    reopenLedger();
    press(import, "readButton");
    EXPECT_EQ(shown(0, ImportPreviewModel::basisColumn), q(importText::kBasisRule));
    EXPECT_EQ(shown(0, ImportPreviewModel::counterAccountColumn), q("通信費"));
}

TEST_F(StatementImportWindowTest, TheSuspenseAccountsChosenAreKeptAndTakenByUndecidedLines) {
    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    auto* out = part<QComboBox>("suspenseOutChooser");
    out->setCurrentIndex(out->findText(q("未払金")));
    // activated is emitted only on a user's choice, not by setCurrentIndex, so it is emitted here
    // by hand. That is what saves the choice.
    emit out->activated(out->currentIndex());

    EXPECT_EQ(import.settings().suspenseOut, "未払金");
    // The new out account is written to disk, and the in account is written unchanged.
    EXPECT_EQ(rulesOnDisk().suspenseOut, "未払金");
    EXPECT_EQ(rulesOnDisk().suspenseIn, "仮受金");
    EXPECT_EQ(shown(0, ImportPreviewModel::counterAccountColumn), q("未払金"));
    EXPECT_EQ(shown(1, ImportPreviewModel::counterAccountColumn), q("仮受金"));
}

TEST_F(StatementImportWindowTest, AnUnknownLayoutIsMappedOnceAndRecognisedFromThenOn) {
    StatementImportWindow& import = readThroughBrowse(kOddStatement, "odd.csv");
    LayoutMappingDialog& mapping = import.mappingDialog();
    ASSERT_TRUE(mapping.isVisible());
    // An unknown header opens the mapping dialog first, and nothing is read until it is accepted.
    EXPECT_EQ(import.previewModel().rowCount(), 0);
    // The file's first records, the header guessed as the widest.
    auto* records = child<QTableWidget>(mapping, "recordTable");
    EXPECT_EQ(records->rowCount(), 4);
    EXPECT_EQ(records->item(1, 1)->text(), q("ご利用内容"));
    auto* headerLine = child<QComboBox>(mapping, "headerLineChooser");
    // Row 1 is taken as the header because it has five fields, against two in the account line
    // above it.
    EXPECT_EQ(headerLine->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(mapping, "dateColumnChooser")->itemText(1), q("1: 処理日"));
    for (const char* chooser :
         {"dateColumnChooser", "descriptionColumnChooser", "memoColumnChooser",
          "paidOutColumnChooser", "paidInColumnChooser", "signedAmountColumnChooser",
          "balanceColumnChooser", "rowIdColumnChooser", "layoutNameBox"}) {
        auto* label = mapping.findChild<QLabel*>(QString::fromLatin1(chooser) + "Label");
        ASSERT_NE(label, nullptr) << chooser;
        EXPECT_TRUE(label->text().contains('&')) << chooser;
    }

    // Column indexes are 0-based, and -1 leaves a role unmapped.
    struct Refusal {
        int date, description, paidOut, paidIn, signedAmount, balance;
        const char* name;
        const char* message;
    };
    // In order the refusals are: no date, no description, no money column, paid-out together with
    // a signed amount, balance on column 3 which paid-in already uses, a name of spaces only, and
    // a built-in layout's name.
    const Refusal refusals[] = {
        {-1, 1, 2, 3, -1, 4, "わが銀行", importText::kMappingNeedsDate},
        {0, -1, 2, 3, -1, 4, "わが銀行", importText::kMappingNeedsDescription},
        {0, 1, -1, -1, -1, 4, "わが銀行", importText::kMappingNeedsMoney},
        {0, 1, 2, -1, 3, 4, "わが銀行", importText::kMappingMoneyTwice},
        {0, 1, 2, 3, -1, 3, "わが銀行", importText::kMappingColumnTwice},
        {0, 1, 2, 3, -1, 4, "  ", importText::kMappingNeedsName},
        // A built-in layout's name, written half-width.
        {0, 1, 2, 3, -1, 4, "銀行明細(入出金額)", importText::kMappingNameTaken},
    };
    // Every role is set on each pass, so no choice carries over from an earlier refusal. The
    // message log is cleared before each press.
    for (const Refusal& refusal : refusals) {
        mapping.chooseColumn(ColumnRole::date, refusal.date);
        mapping.chooseColumn(ColumnRole::description, refusal.description);
        mapping.chooseColumn(ColumnRole::paidOut, refusal.paidOut);
        mapping.chooseColumn(ColumnRole::paidIn, refusal.paidIn);
        mapping.chooseColumn(ColumnRole::signedAmount, refusal.signedAmount);
        mapping.chooseColumn(ColumnRole::balance, refusal.balance);
        child<QLineEdit>(mapping, "layoutNameBox")->setText(q(refusal.name));
        boxes.forget();
        press(mapping, "okButton");
        ASSERT_EQ(boxes.shown().size(), 1u) << refusal.message;
        EXPECT_EQ(boxes.shown()[0].text, q(refusal.message));
        EXPECT_TRUE(mapping.isVisible()) << refusal.message;
    }
    // No refused attempt saved a layout.
    EXPECT_TRUE(import.settings().layouts.empty());

    // The columns are still those of the last refusal, which are valid, so only the name needs
    // changing.
    child<QLineEdit>(mapping, "layoutNameBox")->setText(q("わが銀行"));
    boxes.forget();
    press(mapping, "okButton");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(mapping.isVisible());

    ASSERT_EQ(import.settings().layouts.size(), 1u);
    const bankimport::StatementLayout& made = import.settings().layouts[0];
    EXPECT_EQ(made.name, "わが銀行");
    // The header is the fields of the line chosen as header, and each field gets the role mapped
    // to its column.
    EXPECT_EQ(made.header,
              (std::vector<std::string>{"処理日", "ご利用内容", "出した額", "入れた額", "のこり"}));
    EXPECT_EQ(made.columns, (std::vector<ColumnRole>{ColumnRole::date, ColumnRole::description,
                                                     ColumnRole::paidOut, ColumnRole::paidIn,
                                                     ColumnRole::balance}));
    EXPECT_EQ(rulesOnDisk().layouts, import.settings().layouts);
    // Read again at once.
    EXPECT_EQ(part<QLabel>("layoutValue")->text(), q("わが銀行"));
    // The file is read again with the new layout: its two records below the header.
    ASSERT_EQ(import.previewModel().rowCount(), 2);
    EXPECT_EQ(shown(1, ImportPreviewModel::paidInColumn), "33,000");

    // Another day: the layout is known by its header.
    reopenLedger();
    press(import, "readButton");
    // Recognised by its header from the rules file, so the mapping dialog stays shut.
    EXPECT_FALSE(mapping.isVisible());
    EXPECT_EQ(part<QLabel>("layoutValue")->text(), q("わが銀行"));
    EXPECT_EQ(import.previewModel().rowCount(), 2);
}

TEST_F(StatementImportWindowTest, ANewLedgerKeepsItsSettingsInMemoryUntilItIsSaved) {
    // Loaded without a file, the ledger has no path beside which rules could be written.
    ledgerModel.clear();
    load(ledgerModel, importBook());
    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    ASSERT_TRUE(correct(0, ImportPreviewModel::counterAccountColumn, "通信費"));
    part<QTableView>("previewTable")->setCurrentIndex(cell(0, ImportPreviewModel::dateColumn));
    press(import, "makeRuleButton");
    EXPECT_EQ(import.settings().rules.size(), 1u);
    EXPECT_EQ(shown(3, ImportPreviewModel::basisColumn), q(importText::kBasisRule));

    const std::string saved = files.path("new.tlyb");
    // Saving the ledger writes the rules held in memory beside the new file.
    ASSERT_TRUE(commands.saveLedger(saved));
    auto loaded = bankimport::loadRulesFile(bankimport::rulesPathFor(saved));
    ASSERT_TRUE(std::holds_alternative<ImportSettings>(loaded));
    EXPECT_EQ(std::get<ImportSettings>(loaded), import.settings());
}

TEST_F(StatementImportWindowTest, ARulesFileThatDoesNotReadIsSaidAndNeverWrittenOver) {
    const std::string rulesPath = bankimport::rulesPathFor(ledgerPath);
    const std::string unreadable = "これはルールではありません\n";
    // Written under the rules file's own name in the folder that holds the ledger.
    files.writeBytes(std::filesystem::path(rulesPath).filename().string(), unreadable);
    reopenLedger();
    // Nothing is said while the ledger opens; the window says it when it is opened.
    EXPECT_TRUE(boxes.shown().empty());
    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    // Opening the window reports the bad rules file, with an error icon.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::error);

    ASSERT_TRUE(correct(0, ImportPreviewModel::counterAccountColumn, "通信費"));
    part<QTableView>("previewTable")->setCurrentIndex(cell(0, ImportPreviewModel::dateColumn));
    boxes.forget();
    press(import, "makeRuleButton");
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The unreadable file keeps its bytes exactly.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(q(importText::kRulesNotWritten)));
    EXPECT_EQ(TemporaryLedgers::bytesOf(rulesPath), unreadable);
    // The rule still serves this session.
    EXPECT_EQ(shown(3, ImportPreviewModel::basisColumn), q(importText::kBasisRule));
}

TEST_F(StatementImportWindowTest, ALedgerAnotherProgramHoldsTakesNoImport) {
    ledgerModel.clear();
    // Another open file description stands for the other program.
    LedgerLock::Attempt attempt = LedgerLock::acquire(ledgerPath);
    ASSERT_TRUE(std::holds_alternative<LedgerLock>(attempt));
    // Kept to the end of the test, so the lock is held throughout.
    const LedgerLock otherProgram = std::move(std::get<LedgerLock>(attempt));
    // Answers yes to the question raised while opening a locked ledger, which then opens
    // read-only.
    boxes.answer(MessageAnswer::yes);
    ASSERT_TRUE(commands.openLedger(ledgerPath));
    ASSERT_TRUE(ledgerModel.isReadOnly());
    boxes.forget();

    StatementImportWindow& import = readThroughBrowse(kBankStatement);
    press(import, "importButton");
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Booking into a read-only ledger is refused with an error, and no rows are added.
    EXPECT_EQ(boxes.shown()[0], okMessage(importText::kImportIntoReadOnly, MessageIcon::error));
    EXPECT_TRUE(rows().empty());
}

}  // namespace statement_import_window_test
}  // namespace tallyleaf::testing
