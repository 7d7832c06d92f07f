/*
 * Tests LedgerFileCommands, which opens, saves and overwrites ledger files for a LedgerModel and
 * puts its questions and reports through a message-box interface. ScriptedMessageBoxes gives the
 * replies: answer() sets what the next question gets, shown() lists every message in order, and
 * forget() clears that list. Files live in a TemporaryLedgers directory, and each result is
 * checked both in the model and by reading the file back with openLedgerFile. The HeldLedgerTest
 * cases take a LedgerLock on a file first to act as a second program, then check the read-only
 * question, the refused saves and what happens once that lock is let go.
 */
#include "workspace/ledger_file_commands.h"

#include <QSignalSpy>

#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "ledger/ledger_lock.h"
#include "ledger/ledger_messages.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/unsaved_changes_answers.h"

namespace tallyleaf::testing {
namespace {

class LedgerFileCommandsTest : public ::testing::Test {
protected:
    // Opens the sample ledger as the program would, without any question.
    std::string openSample() {
        // Opening into the fresh fixture ledger asks nothing. forget() still clears the record so
        // that each test's expectations see only its own messages.
        const std::string path = files.save(sampleLedger(), "sample.tlyb");
        EXPECT_TRUE(commands.openLedger(path));
        boxes.forget();
        return path;
    }

    TemporaryLedgers files;
    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    // Declared after ledgerModel and boxes because its initializer takes both.
    LedgerFileCommands commands{ledgerModel, boxes};
};

TEST_F(LedgerFileCommandsTest, OpeningIntoAnEmptyLedgerAsksNothing) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");

    EXPECT_TRUE(commands.openLedger(path));

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ledgerModel.document().company.companyName, "株式会社見本商店");
    EXPECT_EQ(ledgerModel.document().currentPath(), path);
}

TEST_F(LedgerFileCommandsTest, OpeningOverALoadedCompanyAsksAndNoKeepsEverything) {
    const std::string first = openSample();
    // A full copy, so the comparison after the refused open covers the chart, journal, company and
    // path together.
    const LedgerDocument before = ledgerModel.document();
    const std::string other = files.save(LedgerBuilder().company("別会社").build(), "other.tlyb");
    // Counting documentReplaced shows that No kept the old document without replacing it even for
    // a moment.
    QSignalSpy replaced(&ledgerModel, &LedgerModel::documentReplaced);

    boxes.answer(MessageAnswer::no);
    EXPECT_FALSE(commands.openLedger(other));

    EXPECT_EQ(boxes.shown(),
              std::vector{question(messages::kDiscardEditedLedger, MessageAnswer::no)});
    EXPECT_EQ(ledgerModel.document(), before);
    EXPECT_EQ(replaced.count(), 0);
}

TEST_F(LedgerFileCommandsTest, OpeningOverALoadedCompanyWithYesReplacesIt) {
    openSample();
    const std::string other = files.save(LedgerBuilder().company("別会社").build(), "other.tlyb");

    boxes.answer(MessageAnswer::yes);
    EXPECT_TRUE(commands.openLedger(other));

    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(ledgerModel.document().company.companyName, "別会社");
    // other.tlyb has only a company, so an empty journal shows that the sample's rows were
    // replaced, not merged.
    EXPECT_TRUE(ledgerModel.document().journal().empty());
    EXPECT_EQ(ledgerModel.document().currentPath(), other);
}

TEST_F(LedgerFileCommandsTest, AFileThatCannotBeOpenedIsReportedAndChangesNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // nullopt: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"missing.tlyb", std::nullopt, messages::kFileMissing},
        // A header whose count fields are blank.
        {"blank.tlyb", std::string(252, ' '), messages::kOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.forget();
        // Only cases with contents write a file; the missing case leaves its path absent, which
        // must give kFileMissing rather than kOpenFailed.
        if (c.contents) files.writeBytes(c.name, *c.contents);
        // Taken for each case, so the second case is compared with the state the first one left.
        const LedgerDocument before = ledgerModel.document();

        EXPECT_FALSE(commands.openLedger(files.path(c.name)));

        EXPECT_EQ(boxes.shown(), std::vector{okMessage(c.message, MessageIcon::error)});
        EXPECT_EQ(ledgerModel.document(), before);
    }
}

TEST(LedgerFileCommandsSaveTest, EachOutcomeIsReportedWithItsIcon) {
    TemporaryLedgers files;
    // 991 accounts with distinct codes, 1000 to 1990, and distinct names, enough for the save to
    // report tooManyAccounts.
    std::vector<AccountRow> tooMany;
    for (int i = 0; i < 991; ++i) {
        tooMany.push_back(
            {std::to_string(1000 + i), "科目" + std::to_string(i), "資産", "", "", "0"});
    }
    struct Case {
        const char* name;
        std::function<void(LedgerModel&)> prepare;
        std::string target;
        SaveResult outcome;
        MessageIcon icon;
    };
    const Case cases[] = {
        {"saved",
         [](LedgerModel&) {},
         files.path("saved.tlyb"),
         {SaveStatus::saved, "", ""},
         MessageIcon::information},
        {"991 accounts",
         [&](LedgerModel& w) { w.replaceChart(tooMany); },
         files.path("many.tlyb"),
         {SaveStatus::tooManyAccounts, "", ""},
         MessageIcon::none},
        // Hangul has no place in code page 932.
        {"unencodable",
         [](LedgerModel& w) {
             // The expected outcome below names both the whole company text and the first
             // character that cannot be written.
             w.setCompany({"한국상사", "", ""});
         },
         files.path("hangul.tlyb"),
         {SaveStatus::unencodable, "한국상사", "한"},
         MessageIcon::error},
        {"no such folder",
         [](LedgerModel&) {},
         files.path("missing-folder/ledger.tlyb"),
         {SaveStatus::failed, "", ""},
         MessageIcon::error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model, boxes and commands for each case, so no path or scripted answer carries
        // over from the case before.
        LedgerModel ledgerModel;
        ScriptedMessageBoxes boxes;
        LedgerFileCommands commands{ledgerModel, boxes};
        c.prepare(ledgerModel);

        EXPECT_EQ(commands.saveLedger(c.target), c.outcome.status == SaveStatus::saved);

        // The expected text is built with noticeFor from the expected outcome, so the case fixes
        // the outcome and the icon. In every case this is a single OK box answered OK.
        const ShownMessage expected{QString::fromStdString(noticeFor(c.outcome).text), c.icon,
                                    MessageButtons::ok, MessageAnswer::ok};
        EXPECT_EQ(boxes.shown(), std::vector{expected});
        // The document takes the target path only when the save succeeds; otherwise it keeps the
        // empty path of a new ledger.
        EXPECT_EQ(ledgerModel.document().currentPath(),
                  c.outcome.status == SaveStatus::saved ? c.target : "");
        // bytesOf gives "<missing>" for an absent file, so this checks that a file exists exactly
        // in the case that saved.
        EXPECT_EQ(TemporaryLedgers::bytesOf(c.target) != "<missing>",
                  c.outcome.status == SaveStatus::saved);
    }
}

TEST_F(LedgerFileCommandsTest, SavingEmitsCurrentPathChangedOnlyWhenThePathChanges) {
    QSignalSpy pathChanged(&ledgerModel, &LedgerModel::currentPathChanged);
    const std::string path = files.path("new.tlyb");

    commands.saveLedger(path);
    commands.saveLedger(path);

    // The first save moves the path from empty to new.tlyb; the second keeps the same path and
    // must not signal again.
    EXPECT_EQ(pathChanged.count(), 1);
}

TEST_F(LedgerFileCommandsTest, OverwriteSaveWithoutAPathAsksNothingAndWantsAName) {
    // With no current path, the caller has to ask for a file name before anything can be written,
    // and no question is shown first.
    EXPECT_EQ(commands.overwriteLedger(), LedgerFileCommands::OverwriteOutcome::needsName);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LedgerFileCommandsTest, OverwriteSaveAsksFirstAndNoWritesNothing) {
    const std::string path = openSample();
    // The bytes are taken before the edit, so an unchanged file after No shows that nothing was
    // written.
    const std::string bytesBefore = TemporaryLedgers::bytesOf(path);
    ledgerModel.setCompany({"変更後の会社", "", ""});

    boxes.answer(MessageAnswer::no);
    commands.overwriteLedger();

    EXPECT_EQ(boxes.shown(),
              std::vector{question(messages::kConfirmOverwriteSave, MessageAnswer::yes)});
    EXPECT_EQ(TemporaryLedgers::bytesOf(path), bytesBefore);
}

TEST_F(LedgerFileCommandsTest, OverwriteSaveWithYesWritesToTheCurrentPath) {
    const std::string path = openSample();
    ledgerModel.setCompany({"変更後の会社", "", ""});

    boxes.answer(MessageAnswer::yes);
    commands.overwriteLedger();

    EXPECT_EQ(boxes.shown(),
              (std::vector{question(messages::kConfirmOverwriteSave, MessageAnswer::yes),
                           okMessage(messages::kSaveSucceeded, MessageIcon::information)}));
    LedgerDocument reread;
    // The file is read back into a separate document, so the check does not rely on what the model
    // holds.
    ASSERT_EQ(openLedgerFile(reread, path), OpenStatus::opened);
    EXPECT_EQ(reread.company.companyName, "変更後の会社");
}

// Unsaved changes: the three answers to "save first?" before opening another ledger.
TEST_F(LedgerFileCommandsTest, OpeningOverUnsavedChangesAsksToSaveThemFirst) {
    const JournalRow unsavedRow{"2004/02/01", "現金",       "1",          "売上",
                                "1",          "未保存の行", "20040201101"};
    // Each entry pairs an answer to "save first?" with whether the open goes on and whether the
    // unsaved row reaches the first file.
    for (const UnsavedChangesAnswer& c : kUnsavedChangesAnswers) {
        SCOPED_TRACE(c.name);
        // Each case saves its own first file, so a row saved in one case cannot change the next
        // case's starting journal.
        const std::string first = files.save(sampleLedger(), std::string(c.name) + ".tlyb");
        // The open may stop at a message instead of returning true; either way the first file is
        // the starting point once forget() clears the record.
        ASSERT_TRUE(commands.openLedger(first) || !boxes.shown().empty());
        boxes.forget();
        ledgerModel.addJournalRow(unsavedRow);
        ASSERT_TRUE(ledgerModel.hasUnsavedChanges());
        const std::string other =
            files.save(LedgerBuilder().company("別会社").build(), "other-" + std::string(c.name));

        boxes.answer(c.answer);
        EXPECT_EQ(commands.openLedger(other), c.goesOn);

        ASSERT_FALSE(boxes.shown().empty());
        // Other messages may follow in some cases, but the save question always comes first.
        EXPECT_EQ(boxes.shown().front(), choice(messages::kSaveBeforeOpening, MessageAnswer::yes));
        EXPECT_EQ(ledgerModel.document().currentPath(), c.goesOn ? other : first);
        // When the open goes on, the newly opened ledger has no unsaved changes; when it stops,
        // the added row is still unsaved.
        EXPECT_EQ(ledgerModel.hasUnsavedChanges(), !c.goesOn);
        LedgerDocument reread;
        ASSERT_EQ(openLedgerFile(reread, first), OpenStatus::opened);
        // The first file gains exactly one row only in the cases whose answer saved it.
        EXPECT_EQ(reread.journal().size(), sampleLedger().journal().size() + (c.rowSaved ? 1 : 0));
        // Back to a ledger without changes for the next case.
        boxes.forget();
        ledgerModel.clear();
    }
}

TEST_F(LedgerFileCommandsTest, AFileWithBytesThatAreNoCharacterOpensWithOneWarning) {
    // U+EF80 is how the byte 0x80, no character in code page 932, reads and is written back.
    const std::string path =
        files.save(LedgerBuilder().company("会社").account("101", "A\xEE\xBE\x80", "資産").build(),
                   "raw.tlyb");

    EXPECT_TRUE(commands.openLedger(path));

    // Exactly one message, a warning rather than an error, and the open above still succeeds.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::warning);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QString::fromUtf8(messages::kRawBytesFound)));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("11")));
}

TEST_F(LedgerFileCommandsTest, SavingFirstALedgerWithoutAFileAsksForANameAndWaits) {
    int namesAskedFor = 0;
    // The hook only counts calls, so the test can see that a name was asked for without any dialog
    // opening.
    commands.setAskForName([&] { ++namesAskedFor; });
    // A company set on a ledger that has no file gives unsaved changes with no path to save them
    // to.
    ledgerModel.setCompany({"新しい会社", "", ""});
    const std::string other = files.save(sampleLedger(), "sample.tlyb");

    boxes.answer(MessageAnswer::yes);
    // Yes to saving first needs a file name, so the open stops and returns false until that name
    // comes.
    EXPECT_FALSE(commands.openLedger(other));

    EXPECT_EQ(namesAskedFor, 1);
    EXPECT_EQ(ledgerModel.document().company.companyName, "新しい会社");
    EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
}

TEST_F(LedgerFileCommandsTest, ChangesMarkTheLedgerUnsavedUntilItIsSaved) {
    const std::string path = openSample();
    EXPECT_FALSE(ledgerModel.hasUnsavedChanges());
    // Handing back the same chart or company is no change.
    ledgerModel.replaceChart(ledgerModel.document().accounts());
    ledgerModel.setCompany(ledgerModel.document().company);
    EXPECT_FALSE(ledgerModel.hasUnsavedChanges());

    ledgerModel.removeJournalRow(0);
    // Removing a row is a real change, and a successful save to the current path clears the flag
    // again.
    EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
    EXPECT_TRUE(commands.saveLedger(path));
    EXPECT_FALSE(ledgerModel.hasUnsavedChanges());
}

// Two programs on one file: the second is told, may read it, and cannot save over it.
class HeldLedgerTest : public LedgerFileCommandsTest {
protected:
    // The lock taken here lasts until otherProgram is reset or the fixture ends, so every test in
    // this class starts with the file held.
    void SetUp() override {
        path = files.save(sampleLedger(), "held.tlyb");
        // Another open file description stands for the other program: its lock conflicts with
        // this program's just as another process's would.
        LedgerLock::Attempt attempt = LedgerLock::acquire(path);
        // Asserting on the variant first keeps std::get below from throwing if the lock could not
        // be taken.
        ASSERT_TRUE(std::holds_alternative<LedgerLock>(attempt));
        otherProgram.emplace(std::move(std::get<LedgerLock>(attempt)));
    }

    std::string path;
    // Held in an optional so a test can let the lock go early with reset().
    std::optional<LedgerLock> otherProgram;
};

TEST_F(HeldLedgerTest, OpeningAsksWhetherToReadOnlyAndNoLeavesTheLedgerAlone) {
    boxes.answer(MessageAnswer::no);
    // No to opening read-only leaves the ledger empty, with no path, and openLedger returns false.
    EXPECT_FALSE(commands.openLedger(path));

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(
        boxes.shown()[0].text.startsWith(QString::fromUtf8(messages::kOpenReadOnlyQuestion)));
    // Who holds it: this very process, in this test.
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("pid %1").arg(::getpid())));
    // The read-only question has No as its default button.
    EXPECT_EQ(boxes.shown()[0].defaultButton, MessageAnswer::no);
    EXPECT_TRUE(ledgerModel.document().currentPath().empty());
}

TEST_F(HeldLedgerTest, AReadOnlyLedgerIsNeverSavedOverTheHoldersFile) {
    const std::string bytesBefore = TemporaryLedgers::bytesOf(path);
    boxes.answer(MessageAnswer::yes);
    ASSERT_TRUE(commands.openLedger(path));
    EXPECT_TRUE(ledgerModel.isReadOnly());
    ledgerModel.removeJournalRow(0);
    boxes.forget();

    // The overwrite counts as handled because a refusal was shown; it does not fall back to asking
    // for a name.
    EXPECT_EQ(commands.overwriteLedger(), LedgerFileCommands::OverwriteOutcome::handled);
    EXPECT_FALSE(commands.saveLedger(path));

    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(
        boxes.shown()[0].text.startsWith(QString::fromUtf8(messages::kOverwriteRefusedAsHeld)));
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QString::fromUtf8(messages::kSaveRefusedAsHeld)));
    // Both refusals leave the held file byte for byte as it was.
    EXPECT_EQ(TemporaryLedgers::bytesOf(path), bytesBefore);

    // Saved elsewhere, it is this program's own file.
    const std::string copy = files.path("copy.tlyb");
    // Saving to a new path ends read-only mode and takes this program's own lock on the copy.
    EXPECT_TRUE(commands.saveLedger(copy));
    EXPECT_FALSE(ledgerModel.isReadOnly());
    EXPECT_TRUE(ledgerModel.session().holdsLockOn(copy));
}

TEST_F(HeldLedgerTest, OnceTheHolderLetsGoTheReadOnlyLedgerMaySaveOverIt) {
    boxes.answer(MessageAnswer::yes);
    ASSERT_TRUE(commands.openLedger(path));
    ledgerModel.removeJournalRow(0);
    // Letting the other lock go before the overwrite is what allows the read-only ledger to write
    // over the file.
    otherProgram.reset();

    boxes.answer(MessageAnswer::yes);
    commands.overwriteLedger();

    EXPECT_FALSE(ledgerModel.isReadOnly());
    EXPECT_FALSE(ledgerModel.hasUnsavedChanges());
    LedgerDocument reread;
    ASSERT_EQ(openLedgerFile(reread, path), OpenStatus::opened);
    // One row fewer on disk shows the removal was saved over the file that had been held.
    EXPECT_EQ(reread.journal().size(), sampleLedger().journal().size() - 1);
}

TEST_F(LedgerFileCommandsTest, TheOpenLedgerIsHeldAgainstOtherProgramsUntilAnotherIsOpened) {
    const std::string first = openSample();
    // While the ledger is open here, a fresh lock attempt on its file fails, just as another
    // program's would.
    EXPECT_TRUE(std::holds_alternative<LedgerLock::HeldElsewhere>(LedgerLock::acquire(first)));
    // Opening it again keeps its own lock rather than meeting it.
    boxes.answer(MessageAnswer::yes);
    EXPECT_TRUE(commands.openLedger(first));
    EXPECT_FALSE(ledgerModel.isReadOnly());

    const std::string second = files.save(sampleLedger(), "second.tlyb");
    boxes.answer(MessageAnswer::yes);
    ASSERT_TRUE(commands.openLedger(second));
    // Opening the second file let go of the first file's lock and now holds the second.
    EXPECT_TRUE(std::holds_alternative<LedgerLock>(LedgerLock::acquire(first)));
    EXPECT_TRUE(std::holds_alternative<LedgerLock::HeldElsewhere>(LedgerLock::acquire(second)));
}

}  // namespace
}  // namespace tallyleaf::testing
