/*
 * Tests askForSavePath. It shows a save dialog through a chooser and questions through message
 * boxes, and both are scripted here: each test queues an answer and then reads back the
 * suggestion, caption, filter and messages that were shown. The result is the chosen path with the
 * kind's extension added when it is missing, or nothing at all when the dialog is cancelled or
 * returns empty, or when the user declines to replace a file or link that is already at the path.
 */
#include "ui/save_file_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger_messages.h"
#include "tests/support/qt_text.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/scripted_save_file_chooser.h"

namespace tallyleaf::testing {
namespace {

// Each kind's dialog, starting in the ledger's folder, and the extension a typed name gets: added
// when missing, kept in any letter case, added after another kind's.
TEST(AskForSavePath, OpensEachKindsDialogInTheLedgersFolderAndAddsItsExtension) {
    struct Case {
        SaveFileKind (*kind)();
        const char* caption;
        const char* filter;
        const char* typed;
        const char* saved;
    };
    // Only the kind's own extension counts, and its letter case does not matter. "結果.pdf" saved as
    // CSV still gets ".csv", and ".xlsx" is not taken for ".xls".
    const std::vector<Case> cases{
        {pdfFiles, "PDFで保存", "PDF ファイル (*.pdf)", "決算", "決算.pdf"},
        {pdfFiles, "PDFで保存", "PDF ファイル (*.pdf)", "決算.PdF", "決算.PdF"},
        {csvFiles, "CSVで保存", "CSV ファイル (*.csv)", "結果", "結果.csv"},
        {csvFiles, "CSVで保存", "CSV ファイル (*.csv)", "結果.CSV", "結果.CSV"},
        {csvFiles, "CSVで保存", "CSV ファイル (*.csv)", "結果.pdf", "結果.pdf.csv"},
        {xlsFiles, "Excelで保存", "Excel ファイル (*.xls)", "元帳", "元帳.xls"},
        {xlsFiles, "Excelで保存", "Excel ファイル (*.xls)", "元帳.xlsx", "元帳.xlsx.xls"},
    };
    ScratchDirectory folder;
    const std::string ledger = folder.file("帳簿.tlyb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedSaveFileChooser chooser;
        ScriptedMessageBoxes boxes;
        // The scripted dialog returns the typed name as a full path in the scratch folder.
        chooser.answer(QString::fromStdString(folder.file(c.typed)));
        const std::optional<std::string> path =
            askForSavePath(chooser, boxes, nullptr, c.kind(), ledger, q("提案.名前"));
        EXPECT_EQ(path, folder.file(c.saved));
        // The suggested name is placed in the ledger's folder as it stands, and its dotted tail is
        // left alone.
        EXPECT_EQ(chooser.suggested().back(), QString::fromStdString(folder.file("提案.名前")));
        EXPECT_EQ(chooser.captions().back(), q(c.caption));
        EXPECT_EQ(chooser.filters().back(), q(c.filter));
        // Nothing exists yet at the saved paths, so no replace question is asked.
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST(AskForSavePath, ACancelledOrEmptyDialogGivesNothingAndAsksNothing) {
    // One answer has no value, which is a cancelled dialog. The other is an empty string, which a
    // dialog can also return.
    for (const std::optional<QString>& answer :
         {std::optional<QString>(), std::optional(QString())}) {
        ScriptedSaveFileChooser chooser;
        ScriptedMessageBoxes boxes;
        chooser.answer(answer);
        // An empty ledger path is accepted here because the dialog is cancelled before any folder
        // is needed.
        EXPECT_EQ(askForSavePath(chooser, boxes, nullptr, csvFiles(), "", q("a.csv")),
                  std::nullopt);
        EXPECT_TRUE(boxes.shown().empty());
    }
}

// A file of the name, or a link of it even when it points nowhere, is replaced only on Yes.
TEST(AskForSavePath, AnExistingFileOrLinkIsReplacedOnlyWhenTheUserSaysSo) {
    ScratchDirectory folder;
    // "there" is typed without an extension. It only collides after ".csv" is added, so the
    // existence check comes after the extension is applied.
    writeWholeFile(folder / "there.csv", "kept");
    // The link points at nothing. The check has to look at the link itself: a test that followed
    // links would report nothing there and replace it without asking.
    std::filesystem::create_symlink(folder / "nowhere", folder / "link.csv");
    struct Case {
        const char* typed;
        MessageAnswer said;
        std::optional<std::string> saved;
    };
    const std::vector<Case> cases{
        {"there", MessageAnswer::no, std::nullopt},
        {"there", MessageAnswer::yes, folder.file("there.csv")},
        {"link.csv", MessageAnswer::no, std::nullopt},
        {"link.csv", MessageAnswer::yes, folder.file("link.csv")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedSaveFileChooser chooser;
        ScriptedMessageBoxes boxes;
        chooser.answer(QString::fromStdString(folder.file(c.typed)));
        boxes.answer(c.said);
        EXPECT_EQ(askForSavePath(chooser, boxes, nullptr, csvFiles(), "", q("a.csv")), c.saved);
        // Every case asks exactly one replace question, made with MessageAnswer::no.
        EXPECT_EQ(boxes.shown(), std::vector<ShownMessage>{
                                     question(messages::kReplaceExisting, MessageAnswer::no)});
    }
    // Even a Yes only picks the path. The file's contents are untouched until something writes to
    // it.
    EXPECT_EQ(readWholeFile(folder / "there.csv"), "kept");
}

}  // namespace
}  // namespace tallyleaf::testing
