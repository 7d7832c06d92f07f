/*
 * Tests SpreadsheetFileDialog, the modeless save window that takes a name and folder for an .xls
 * export and then emits saveRequested with the chosen SpreadsheetTarget. The fixture builds a
 * temporary disk with work, books and home/reports folders. It gives the dialog a
 * working-directory callback that returns work and a drive list of home and the disk root.
 * ScriptedMessageBoxes records every message the dialog shows, and a QSignalSpy counts the save
 * requests. Each test first calls showFor with a target and then drives the controls through
 * helpers from folder_browser_driving.h. The tests cover name completion, the start-folder choice,
 * the file filter, and what survives hiding, cancelling and unloading.
 */
#include "windows/files/spreadsheet_file_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/folder_browser_driving.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/window_test_support.h"
#include "ui/ledger_model.h"

namespace tallyleaf::testing {
namespace {

// The only message these tests expect from the dialog: it comes when Save is pressed with an empty
// name.
constexpr const char* kAskForFileName = "ファイル名を入力してください。";

// A temporary disk: "work" is the working directory, "books" holds the ledger, "home" is the
// home folder.
class SpreadsheetFileDialogTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the dialog already exists here. Its folder
    // callbacks only run when it is shown, and by then the folders below exist.
    SpreadsheetFileDialogTest() {
        EXPECT_TRUE(disk.isValid());
        // mkpath makes every missing parent, so "home/reports" makes home as well. The drive
        // list's home entry and the directory test both need these folders.
        for (const char* folder : {"work", "books", "home/reports"}) {
            QDir(disk.path()).mkpath(QString::fromLatin1(folder));
        }
    }

    // Joins with '/' whatever the platform, e.g. path("work") gives "<temporary dir>/work". The
    // dialog's chosenFolder and chosenPath are compared against strings built this way.
    QString path(const QString& relative) const { return disk.path() + u'/' + relative; }

    void touch(const QString& relative) const {
        QFile file(path(relative));
        // Makes an empty file, or truncates one already there. A failed open ends only this
        // helper, not the calling test, and the failure names the relative path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
    }
    // The ledger then has a file of its own in `relative`.
    void saveLedgerAs(const QString& relative) {
        // The parent folder must already exist. The start-folder test makes it with mkpath before
        // calling this.
        ASSERT_EQ(ledgerModel.session().saveFile(path(relative).toStdString()).status,
                  SaveStatus::saved);
    }

    // The controls are found by object name on each call, so the helpers still work after an
    // unload and a fresh show.
    QLineEdit* nameBox() const { return child<QLineEdit>(dialog, "Text1"); }
    QListWidget* fileList() const { return child<QListWidget>(dialog, "File1"); }
    QComboBox* drives() const { return child<QComboBox>(dialog, "Drive1"); }
    QTreeView* tree() const { return child<QTreeView>(dialog, "Dir1"); }

    QStringList listed() const { return listedFiles(*fileList()); }
    QString treeDirectory() const { return treeFolder(*tree()); }
    void chooseDirectory(const QString& relative) { chooseTreeFolder(*tree(), path(relative)); }
    void select(const QString& fileName) { selectListedFile(*fileList(), fileName); }
    // Command1 is the 保存 button; Command3 is キャンセル.
    void save() { press(dialog, "Command1"); }

    // Declared first, so it is built before the dialog and destroyed after it. The folders
    // therefore outlive everything that points into them.
    QTemporaryDir disk;
    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    // ledgerModel and boxes are declared above the dialog, so they exist before it takes them.
    SpreadsheetFileDialog dialog{
        ledgerModel, boxes, [this] { return path("work"); },
        [this] {
            // Index 0 of the drive combo is home and index 1 is the disk root. The directory test
            // picks drives by these indexes.
            return QList<DriveEntry>{{path("home"), "home", true}, {disk.path(), "disk", false}};
        }};
    // Each emission stores its arguments. The first argument is the SpreadsheetTarget the dialog
    // was shown for.
    QSignalSpy saves{&dialog, &SpreadsheetFileDialog::saveRequested};
};

// Checks the window's fixed look: the Form11 name and title, that it is modeless, the fixed frame,
// the label buddied to the name box, the accelerator texts, 保存 as default button and the focus
// starting in the name box.
TEST_F(SpreadsheetFileDialogTest, IsAModelessWindowWithItsJapaneseControls) {
    dialog.showFor(SpreadsheetTarget::incomeStatement);

    EXPECT_EQ(dialog.objectName(), "Form11");
    EXPECT_EQ(dialog.windowTitle(), "Excel形式で保存");
    EXPECT_FALSE(dialog.isModal());
    expectFixedFrame(dialog);
    const auto* label = child<QLabel>(dialog, "Label1");
    EXPECT_EQ(label->text(), "ファイル名");
    EXPECT_EQ(label->buddy(), nameBox());
    EXPECT_EQ(child<QPushButton>(dialog, "Command1")->text(), "保存(&S)");
    EXPECT_EQ(child<QPushButton>(dialog, "Command3")->text(), "キャンセル(&C)");
    EXPECT_EQ(defaultButton(dialog), "保存(&S)");
    EXPECT_EQ(dialog.focusWidget(), nameBox());
}

// The ".xls" ending is matched exactly and case-sensitively. "report.XLS" therefore becomes
// "report.XLS.xls", while ".xls" alone already ends so and is kept.
TEST_F(SpreadsheetFileDialogTest, SaveEndsTheNameInXlsUnlessItEndsSoExactly) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"report", "report.xls"},
        {"report.xls", "report.xls"},
        {"report.XLS", "report.XLS.xls"},
        {"report.xlsx", "report.xlsx.xls"},
        {".xls", ".xls"},
        {" 決算 ", " 決算 .xls"},  // nothing is trimmed
    };
    dialog.showFor(SpreadsheetTarget::balanceSheet);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case so that the size check counts only this case's press.
        saves.clear();
        nameBox()->setText(QString::fromUtf8(c.typed));
        save();

        // No ledger file exists here, so the folder comes from the working-directory callback and
        // every case lands in work.
        ASSERT_EQ(saves.size(), 1);
        EXPECT_EQ(saves.first().first().value<SpreadsheetTarget>(),
                  SpreadsheetTarget::balanceSheet);
        EXPECT_EQ(nameBox()->text(), QString::fromUtf8(c.saved));
        EXPECT_EQ(dialog.chosenFileName(), QString::fromUtf8(c.saved));
        EXPECT_EQ(dialog.chosenFolder(), path("work"));
        EXPECT_EQ(dialog.chosenPath(), path("work/") + QString::fromUtf8(c.saved));
    }
    // Every case has a non-empty name, so none of them may raise a message.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SpreadsheetFileDialogTest, ASelectedFileReplacesWhateverWasTyped) {
    touch("work/2004.xls");
    touch("work/2005.xls");
    dialog.showFor(SpreadsheetTarget::accountLedger);
    nameBox()->setText(QStringLiteral("typed"));
    // Selecting alone leaves the typed text in place, as the directory test shows. The selected
    // name replaces it only when Save is pressed.
    select("2005.xls");

    save();

    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.first().first().value<SpreadsheetTarget>(), SpreadsheetTarget::accountLedger);
    EXPECT_EQ(nameBox()->text(), "2005.xls");
    EXPECT_EQ(dialog.chosenPath(), path("work/2005.xls"));
}

TEST_F(SpreadsheetFileDialogTest, AnEmptyNameIsRefusedWithAMessageAndNothingElse) {
    dialog.showFor(SpreadsheetTarget::ledgerWorkbook);
    fileList()->setFocus();

    save();

    // Exactly one message, with no icon. No save is emitted, the name box is left empty and the
    // window stays open.
    EXPECT_EQ(boxes.shown(), std::vector{okMessage(kAskForFileName, MessageIcon::none)});
    EXPECT_EQ(saves.size(), 0);
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SpreadsheetFileDialogTest, EnterSavesAndEscapeUnloads) {
    dialog.showFor(SpreadsheetTarget::incomeStatement);
    nameBox()->setText(QStringLiteral("pl"));
    // Return reaches the default button, so the name is completed and saved just as with a click.
    QTest::keyClick(nameBox(), Qt::Key_Return);
    EXPECT_EQ(saves.size(), 1);
    EXPECT_EQ(nameBox()->text(), "pl.xls");

    // Escape does more than hide: isLoaded turns false, and it sends no second save.
    QTest::keyClick(nameBox(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_EQ(saves.size(), 1);
}

// Only regular files whose names end exactly in lower-case ".xls" are listed. Here a.XLS, c.xlsx,
// d.xls.bak, a bare "xls" and the folder.xls directory are all left out. The two kept names come
// back sorted, though b.xls was made first.
TEST_F(SpreadsheetFileDialogTest, TheFileListShowsExactlyTheDirectorysXlsFiles) {
    for (const char* name : {"b.xls", "a.xls", "a.XLS", "c.xlsx", "d.xls.bak", "e.txt", "xls"}) {
        touch(QStringLiteral("work/") + QString::fromUtf8(name));
    }
    QDir(path("work")).mkdir(QStringLiteral("folder.xls"));

    dialog.showFor(SpreadsheetTarget::incomeStatement);

    EXPECT_EQ(listed(), (QStringList{"a.xls", "b.xls"}));
}

TEST_F(SpreadsheetFileDialogTest, StartsInTheLedgersFolderOrElseTheWorkingDirectory) {
    struct Case {
        const char* name;
        const char* ledger;  // where the ledger was saved; empty for none
        bool removeLedgerFolder;
        const char* expected;
    };
    // A ledger saved into books makes the dialog start there. If that folder is removed after
    // saving, it falls back to work, as with no ledger file at all.
    const Case cases[] = {
        {"no ledger file", "", false, "work"},
        {"ledger file", "books/2004.tlyb", false, "books"},
        {"ledger folder gone", "gone/2004.tlyb", true, "work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a ledger saved in an earlier case does not carry into this one.
        ledgerModel.clear();
        const QString ledger = QString::fromUtf8(c.ledger);
        if (!ledger.isEmpty()) {
            // QFileInfo on the relative name gives "books" or "gone", which is made below the disk
            // root before saving.
            QDir(disk.path()).mkpath(QFileInfo(ledger).path());
            saveLedgerAs(ledger);
        }
        if (c.removeLedgerFolder) {
            ASSERT_TRUE(QDir(path(QFileInfo(ledger).path())).removeRecursively());
        }
        // A known file in the expected folder, so the list proves which folder was read. In the
        // last case work/here.xls already exists from the first case and is only truncated.
        touch(QString::fromUtf8(c.expected) + QStringLiteral("/here.xls"));

        dialog.showFor(SpreadsheetTarget::balanceSheet);

        EXPECT_EQ(dialog.chosenFolder(), path(QString::fromUtf8(c.expected)));
        EXPECT_EQ(treeDirectory(), path(QString::fromUtf8(c.expected)));
        // Each expected folder lies under the disk root and not under home, so the combo shows
        // "disk" in all three cases.
        EXPECT_EQ(drives()->currentText(), "disk");
        EXPECT_EQ(listed(), QStringList{"here.xls"});
        // Without unloading, the next showFor would keep this case's folder instead of choosing
        // afresh.
        dialog.unload();
    }
}

TEST_F(SpreadsheetFileDialogTest, DrivesAndDirectoriesChooseTheListsButAFileChangesNothing) {
    touch("top.xls");
    touch("home/h.xls");
    touch("home/reports/r.xls");
    dialog.showFor(SpreadsheetTarget::accountLedger);

    // Setting the index moves the tree to that drive's folder and refills the list from it.
    drives()->setCurrentIndex(0);
    EXPECT_EQ(treeDirectory(), path("home"));
    EXPECT_EQ(listed(), QStringList{"h.xls"});
    drives()->setCurrentIndex(1);
    EXPECT_EQ(treeDirectory(), disk.path());
    EXPECT_EQ(listed(), QStringList{"top.xls"});

    // Picking a folder under home moves the drive combo to "home" as well.
    chooseDirectory("home/reports");
    EXPECT_EQ(listed(), QStringList{"r.xls"});
    EXPECT_EQ(dialog.chosenFolder(), path("home/reports"));
    EXPECT_EQ(drives()->currentText(), "home");

    // A selection fills nothing in, keeps the folder and the list, emits no save and shows no
    // message.
    select("r.xls");
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_EQ(dialog.chosenFolder(), path("home/reports"));
    EXPECT_EQ(listed(), QStringList{"r.xls"});
    EXPECT_EQ(saves.size(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SpreadsheetFileDialogTest, ShowingWhileLoadedKeepsTheEntriesButAfterUnloadStartsAfresh) {
    touch("books/old.xls");
    dialog.showFor(SpreadsheetTarget::incomeStatement);
    chooseDirectory("books");
    select("old.xls");
    nameBox()->setText(QStringLiteral("typed"));
    // Saving the ledger into home changes where a fresh load would start. If the kept entries were
    // worked out again, they would move there.
    saveLedgerAs("home/2004.tlyb");  // where a fresh load would start now

    const auto expectKept = [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(nameBox()->text(), "typed");
        EXPECT_EQ(dialog.chosenFolder(), path("books"));
        EXPECT_EQ(fileList()->selectedItems().size(), 1);
    };
    // The dialog is still visible, so showFor keeps every entry and changes only the target.
    dialog.showFor(SpreadsheetTarget::balanceSheet);  // shown: only brought forward
    expectKept();
    EXPECT_EQ(dialog.target(), SpreadsheetTarget::balanceSheet);

    dialog.hideKeepingState();
    EXPECT_FALSE(dialog.isVisible());
    dialog.showFor(SpreadsheetTarget::ledgerWorkbook);  // hidden but loaded
    expectKept();
    EXPECT_EQ(dialog.target(), SpreadsheetTarget::ledgerWorkbook);

    // Cancel unloads, so the next show starts in home, the new ledger folder, with an empty name
    // and no selection.
    press(dialog, "Command3");  // キャンセル unloads
    EXPECT_FALSE(dialog.isVisible());
    dialog.showFor(SpreadsheetTarget::incomeStatement);
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_EQ(dialog.chosenFolder(), path("home"));
    EXPECT_TRUE(fileList()->selectedItems().isEmpty());

    nameBox()->setText(QStringLiteral("typed"));
    // unload() discards typed text just as キャンセル does. No save was ever emitted during the test.
    dialog.unload();
    dialog.showFor(SpreadsheetTarget::incomeStatement);
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_EQ(saves.size(), 0);
}

}  // namespace
}  // namespace tallyleaf::testing
