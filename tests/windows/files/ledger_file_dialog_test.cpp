/*
 * Tests a ledger file dialog that opens and saves ledgers, driving it through its widgets as a
 * user would. The fixture builds a temporary disk of folders, a private settings file for the
 * recent-ledger history, a ledger model holding an unsaved company, scripted message boxes, and
 * file commands wired to the dialog's open and save signals, so a button press in the dialog
 * reaches real reads and writes on disk. Each test then checks the messages recorded by the
 * scripted boxes, the files left on disk, the model's current path and where the dialog, its tree,
 * list and drive chooser stand. The last two tests call the drive-list functions directly and need
 * no fixture.
 */
#include "windows/files/ledger_file_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger_file.h"
#include "ledger/ledger_messages.h"
#include "tests/support/folder_browser_driving.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scripted_message_boxes.h"
#include "ui/ledger_model.h"
#include "ui/recent_ledgers.h"
#include "workspace/ledger_file_commands.h"

namespace tallyleaf::testing {
namespace {

// Compared exactly with the texts the dialog hands to the scripted boxes; success and file-missing
// texts come from the shared ledger messages instead.
constexpr const char* kEnterFileName = "ファイル名を入力してください。";
constexpr const char* kReplaceExisting = "同じファイル名が存在しますが上書きしますか？";
constexpr const char* kDriveUnreadable = "エラーが発生しました。デバイスを確認してください。";
// The folder-missing test appends a newline and the absolute path of the typed path's folder
// before comparing with this text.
constexpr const char* kFolderMissing = "フォルダーが存在しません。フォルダー名を確認してください。";

using Mode = LedgerFileDialog::Mode;

// The folder selected in the dialog's tree.
QString treeDirectoryOf(const QDialog& dialog) {
    // A free function rather than a fixture member, so the fresh per-case dialogs of the
    // starting-folder test can be read as well as the fixture's own.
    return treeFolder(*dialog.findChild<QTreeView*>(QStringLiteral("directoryTree")));
}

// A temporary disk: the whole folder is one volume, "home" inside it is the home folder, "work"
// the folder of the last ledger used, "home/usb" a volume mounted in the home folder and "gone" a
// volume that has been removed.
class LedgerFileDialogTest : public ::testing::Test {
protected:
    // The folder "gone" is never created, so its drive entry names a volume that cannot be read.
    // Noting work/earlier.tlyb makes "work" the last folder used, which is why a dialog opened
    // with no ledger file starts there, as most tests expect.
    LedgerFileDialogTest() {
        // A non-fatal check: a failed temporary directory is reported but the fixture still
        // finishes building.
        EXPECT_TRUE(disk.isValid());
        QDir(disk.path()).mkpath(QStringLiteral("home/books"));
        QDir(disk.path()).mkpath(QStringLiteral("work"));
        QDir(disk.path()).mkpath(QStringLiteral("home/usb"));
        // Gives the model content that opening another ledger would lose; this is why open-mode
        // tests script an answer about dropping the company being edited.
        ledgerModel.setCompany({"作業中の会社", "3月期末", "2004年度"});
        // The file itself is never written; only its folder counts for where the dialog starts.
        recentLedgers.noteLedger(stdPath("work/earlier.tlyb"));
        // As the main window does: the commands act on what the dialog reports.
        QObject::connect(&dialog, &LedgerFileDialog::openRequested,
                         [this](const std::string& file) { commands.openLedger(file); });
        // The dialog only reports the chosen file; without these two connections nothing would be
        // read or written, and the success message the save tests expect would never be shown.
        QObject::connect(&dialog, &LedgerFileDialog::saveRequested,
                         [this](const std::string& file) { commands.saveLedger(file); });
    }

    // Plain concatenation with no cleaning, so an empty relative path yields the disk path with a
    // trailing slash; callers that compare folders pass it through QDir::cleanPath.
    QString path(const QString& relative) const { return disk.path() + u'/' + relative; }
    std::string stdPath(const QString& relative) const { return path(relative).toStdString(); }

    // Writes raw bytes that are not a ledger, so companyIn reports such a file as "<unreadable>";
    // that is how an untouched file is told from a replaced one.
    void writeBytes(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Returns a marker instead of empty bytes, so a vanished file never compares equal to expected
    // contents.
    QByteArray bytesOf(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Saves a real ledger holding only a company name, through the same save function the commands
    // use, so the dialog and commands see an ordinary ledger file.
    void writeLedger(const QString& relative, const char* companyName) const {
        LedgerDocument document = LedgerBuilder().company(companyName).build();
        ASSERT_EQ(saveLedgerFile(document, stdPath(relative)).status, SaveStatus::saved);
    }
    // Reads the file back through the ledger reader; a missing file or raw bytes both give
    // "<unreadable>".
    std::string companyIn(const QString& relative) const {
        LedgerDocument document;
        if (openLedgerFile(document, stdPath(relative)) != OpenStatus::opened)
            return "<unreadable>";
        return document.company.companyName;
    }
    // Hidden files too (a save leaves no temporary file), but for the lock of the open ledger.
    QStringList filesIn(const QString& relative) const {
        // Lists files only, hidden ones included and sorted by name, so a hidden ".tlyb" save
        // still shows; folders such as work/sub never appear.
        QStringList files = QDir(path(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // Drops only names that both start with a dot and end in ".lock", so ".hidden.tlyb" or
        // ".tlyb" stay listed.
        files.removeIf([](const QString& name) {
            return name.startsWith(u'.') && name.endsWith(QStringLiteral(".lock"));
        });
        return files;
    }

    // Looks the widget up by object name in the dialog; a wrong name is reported as a failure and
    // the null pointer is returned.
    template <typename Widget>
    Widget* child(const char* objectName) const {
        auto* found = dialog.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    // Object names the dialog must give its controls; renaming one there breaks every test that
    // reaches it.
    QLineEdit* nameBox() const { return child<QLineEdit>("fileNameBox"); }
    QListWidget* fileList() const { return child<QListWidget>("fileList"); }
    QComboBox* driveChooser() const { return child<QComboBox>("driveChooser"); }
    QTreeView* tree() const { return child<QTreeView>("directoryTree"); }
    QPushButton* openButton() const { return child<QPushButton>("openButton"); }
    QPushButton* saveButton() const { return child<QPushButton>("saveButton"); }

    // The list's item texts top to bottom, as read by the shared folder-browser helpers.
    QStringList listed() const { return listedFiles(*fileList()); }
    // Shows the dialog in `mode`, types `typed` into the name box ("<disk>" standing for the
    // disk's path) and presses the mode's button, with the focus elsewhere.
    void enter(Mode mode, const char* typed) {
        // Showing first matters: showFor resets the name box when the dialog was closed or in the
        // other mode, so text set before it would be lost.
        dialog.showFor(mode);
        // "<disk>" lets case tables hold absolute paths into a temporary folder whose path is only
        // known at run time.
        nameBox()->setText(QString::fromUtf8(typed).replace(QStringLiteral("<disk>"), disk.path()));
        // Moving the focus away lets a test check that a refused name sends the focus back to the
        // name box.
        fileList()->setFocus();
        (mode == Mode::open ? openButton() : saveButton())->click();
    }

    QString treeDirectory() const { return treeDirectoryOf(dialog); }
    // Whether the tree's viewport shows the item.
    bool isShownInTree(const QModelIndex& index) const {
        // An item scrolled out of view has a visual rectangle outside the viewport's, so the two
        // do not intersect.
        return tree()->viewport()->rect().intersects(tree()->visualRect(index));
    }
    // The tree's file-system model reads folders in the background; this polls the event loop
    // until a directoryLoaded signal names the folder, failing after QTest::qWaitFor's default
    // timeout.
    void waitUntilLoaded(const QString& folder) const {
        auto* model = qobject_cast<QFileSystemModel*>(tree()->model());
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The signal's first argument is the loaded folder's path, compared here as a variant
            // against the string.
            return std::any_of(loaded.cbegin(), loaded.cend(),
                               [&](const QList<QVariant>& signal) { return signal[0] == folder; });
        }));
    }
    // Chooses a folder as a user would in the tree, so the dialog reacts as to a real click.
    void chooseDirectory(const QString& relative) { chooseTreeFolder(*tree(), path(relative)); }
    void select(const QString& fileName) { selectListedFile(*fileList(), fileName); }

    // Tests pick drives by index: 0 the home folder, 1 the whole disk, 2 the usb volume inside
    // home, 3 the removed one. Folders lie in several of these roots, and the tests expect the
    // chooser to name the innermost, for example "usb" for home/usb but "home" for home/books.
    QList<DriveEntry> drives() const {
        return {{path("home"), "home", true},
                {disk.path(), "disk", false},
                {path("home/usb"), "usb", false},
                {path("gone"), "gone", false}};
    }

    // Members are built in declaration order: the history needs settings, the commands need the
    // model and boxes, and the dialog needs all of them; destruction runs in reverse, so the
    // dialog goes first.
    QTemporaryDir disk;
    QTemporaryDir settings;
    // The history lives in the temporary settings folder, so no test reads or changes the user's
    // own settings.
    RecentLedgers recentLedgers{settings.filePath(QStringLiteral("tallyleaf.conf"))};
    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    LedgerFileCommands commands{ledgerModel, boxes};
    // Drives come through a callback, so the dialog offers these four fake volumes rather than the
    // machine's mounted ones.
    LedgerFileDialog dialog{ledgerModel, boxes, recentLedgers, [this] { return drives(); }};
};

// For each mode: its title, one button enabled and default, the other disabled; and in both a
// modeless dialog of fixed size with no minimise or maximise buttons.
TEST_F(LedgerFileDialogTest, EachModeHasItsTitleAndButtons) {
    struct Case {
        Mode mode;
        const char* title;
        const char* usable;  // enabled and the default button
        const char* disabled;
    };
    const Case cases[] = {
        {Mode::open, "ファイルを開く", "openButton", "saveButton"},
        {Mode::saveAs, "名前をつけて保存", "saveButton", "openButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        dialog.showFor(c.mode);
        const auto* usable = child<QPushButton>(c.usable);
        const auto* disabled = child<QPushButton>(c.disabled);

        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(usable->isEnabled());
        EXPECT_TRUE(usable->isDefault());
        EXPECT_FALSE(disabled->isEnabled());
        EXPECT_FALSE(disabled->isDefault());
        EXPECT_FALSE(dialog.isModal());
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_FALSE(dialog.windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // Closing between cases makes the next showFor start afresh in the next mode.
        dialog.reject();
    }
    // With the name box as the label's buddy, the label's shortcut moves the focus into the box.
    EXPECT_EQ(child<QLabel>("fileNameLabel")->buddy(), nameBox());
}

// Return and keypad Enter both press the mode's default button; Escape closes without a message, a
// write or a path change.
TEST_F(LedgerFileDialogTest, EnterInTheNameBoxPressesTheModesButtonAndEscapeCancels) {
    writeLedger("work/帳簿.tlyb", "帳簿の会社");

    dialog.showFor(Mode::saveAs);
    nameBox()->setText(QStringLiteral("新しい帳簿"));
    // The dialog starts in "work", the last folder used, so the bare name is saved there with the
    // extension added.
    QTest::keyClick(nameBox(), Qt::Key_Return);
    EXPECT_EQ(ledgerModel.document().currentPath(), stdPath("work/新しい帳簿.tlyb"));
    EXPECT_FALSE(dialog.isVisible());

    boxes.answer(MessageAnswer::yes);  // drop the company being edited
    dialog.showFor(Mode::open);
    nameBox()->setText(QStringLiteral("帳簿"));
    QTest::keyClick(nameBox(), Qt::Key_Enter);
    EXPECT_EQ(ledgerModel.document().company.companyName, "帳簿の会社");
    EXPECT_FALSE(dialog.isVisible());

    // Clears what was recorded, so the emptiness check below covers only the Escape step.
    boxes.forget();
    const std::string before = ledgerModel.document().currentPath();
    dialog.showFor(Mode::saveAs);
    nameBox()->setText(QStringLiteral("x"));
    QTest::keyClick(nameBox(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ledgerModel.document().currentPath(), before);
    EXPECT_FALSE(QFile::exists(path("work/x.tlyb")));
}

// The extension is added unless the name ends in ".tlyb" in exactly this case: "a.TLYB" becomes
// "a.TLYB.tlyb", while ".tlyb" alone already ends in it and is saved as that hidden file.
TEST_F(LedgerFileDialogTest, SavingAddsTheExtensionUnlessTheNameEndsInItExactly) {
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"2004", "2004.tlyb"},     {"2004.tlyb", "2004.tlyb"},
        {"a.TLYB", "a.TLYB.tlyb"}, {"x.tlyb.bak", "x.tlyb.bak.tlyb"},
        {" 帳簿 ", " 帳簿 .tlyb"},  // nothing is trimmed
        {".tlyb", ".tlyb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Rebuilding "work" each case leaves filesIn only this case's file, and clearing the model
        // drops the previous case's path so each save is a new one.
        QDir(path("work")).removeRecursively();
        QDir(disk.path()).mkdir(QStringLiteral("work"));
        ledgerModel.clear();
        boxes.forget();

        dialog.showFor(Mode::saveAs);
        nameBox()->setText(QString::fromUtf8(c.typed));
        saveButton()->click();

        EXPECT_EQ(boxes.shown(),
                  std::vector{okMessage(messages::kSaveSucceeded, MessageIcon::information)});
        EXPECT_EQ(filesIn("work"), QStringList{QString::fromUtf8(c.written)});
        EXPECT_EQ(ledgerModel.document().currentPath(),
                  stdPath(QStringLiteral("work/") + QString::fromUtf8(c.written)));
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The existing file holds raw bytes, so after a yes its reading back as the working company proves
// it was overwritten with a ledger.
TEST_F(LedgerFileDialogTest, SavingOverAnExistingFileAsksAndYesReplacesIt) {
    writeBytes("work/2004.tlyb", "old contents");
    dialog.showFor(Mode::saveAs);
    nameBox()->setText(QStringLiteral("2004"));

    boxes.answer(MessageAnswer::yes);
    saveButton()->click();

    EXPECT_EQ(boxes.shown(),
              (std::vector{question(kReplaceExisting, MessageAnswer::no),
                           okMessage(messages::kSaveSucceeded, MessageIcon::information)}));
    EXPECT_EQ(companyIn("work/2004.tlyb"), "作業中の会社");
    EXPECT_FALSE(dialog.isVisible());
}

// Answering no writes nothing, leaves no temporary file, keeps the model unsaved and returns the
// focus to the name box with the dialog still open.
TEST_F(LedgerFileDialogTest, NoToTheReplaceQuestionWritesNothingAndReturnsToTheNameBox) {
    writeBytes("work/2004.tlyb", "old contents");
    dialog.showFor(Mode::saveAs);
    nameBox()->setText(QStringLiteral("2004"));
    fileList()->setFocus();

    boxes.answer(MessageAnswer::no);
    saveButton()->click();

    EXPECT_EQ(boxes.shown(), std::vector{question(kReplaceExisting, MessageAnswer::no)});
    EXPECT_EQ(bytesOf("work/2004.tlyb"), "old contents");
    EXPECT_EQ(filesIn("work"), QStringList{"2004.tlyb"});
    EXPECT_EQ(ledgerModel.document().currentPath(), "");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), nameBox());
}

// Existence is checked by the exact name: Book.tlyb stays untouched and book.tlyb is written
// beside it, with only the success message shown.
TEST_F(LedgerFileDialogTest, ANameThatDiffersOnlyInCaseIsNotAskedAbout) {
    writeBytes("work/Book.tlyb", "old contents");
    dialog.showFor(Mode::saveAs);
    nameBox()->setText(QStringLiteral("book"));

    saveButton()->click();  // an unexpected question fails the test

    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(bytesOf("work/Book.tlyb"), "old contents");
    EXPECT_EQ(companyIn("work/book.tlyb"), "作業中の会社");
}

// The replace check is made at the press, not from the listing taken when the dialog opened.
TEST_F(LedgerFileDialogTest, AFileCreatedWhileTheDialogIsOpenIsStillAskedAbout) {
    dialog.showFor(Mode::saveAs);
    writeBytes("work/late.tlyb", "old contents");
    nameBox()->setText(QStringLiteral("late"));

    boxes.answer(MessageAnswer::no);
    saveButton()->click();

    EXPECT_EQ(bytesOf("work/late.tlyb"), "old contents");
}

// In save mode the typed name wins over a selection; in open mode the selection wins over a typed
// name.
TEST_F(LedgerFileDialogTest, OpenTakesTheSelectedFileButSaveTakesTheTypedName) {
    writeLedger("work/a.tlyb", "A社");
    writeLedger("work/b.tlyb", "B社");

    dialog.showFor(Mode::saveAs);
    select("a.tlyb");
    nameBox()->setText(QStringLiteral("c"));
    saveButton()->click();
    EXPECT_EQ(ledgerModel.document().currentPath(), stdPath("work/c.tlyb"));
    EXPECT_EQ(companyIn("work/a.tlyb"), "A社");

    boxes.answer(MessageAnswer::yes);  // drop the company being edited
    dialog.showFor(Mode::open);
    select("a.tlyb");
    nameBox()->setText(QStringLiteral("b"));
    openButton()->click();
    // After the press the name box shows the selected file's name, not the typed "b".
    EXPECT_EQ(nameBox()->text(), "a.tlyb");
    EXPECT_EQ(ledgerModel.document().company.companyName, "A社");
    EXPECT_EQ(ledgerModel.document().currentPath(), stdPath("work/a.tlyb"));
    EXPECT_FALSE(dialog.isVisible());
}

// A typed name gains the extension when opening too; "2004.TLYB" becomes "2004.TLYB.tlyb", which
// does not exist, so the commands report the missing file while the dialog still closes and the
// open ledger stays.
TEST_F(LedgerFileDialogTest, OpeningATypedNameAddsTheExtensionAndClosesWhateverOpenfileSaid) {
    ledgerModel.clear();  // nothing to lose, so openLedger asks nothing
    writeLedger("work/2004.tlyb", "2004年の会社");

    dialog.showFor(Mode::open);
    nameBox()->setText(QStringLiteral("2004"));
    openButton()->click();
    EXPECT_EQ(ledgerModel.document().currentPath(), stdPath("work/2004.tlyb"));
    EXPECT_TRUE(boxes.shown().empty());

    boxes.answer(MessageAnswer::yes);
    dialog.showFor(Mode::open);
    nameBox()->setText(QStringLiteral("2004.TLYB"));
    openButton()->click();
    EXPECT_EQ(boxes.shown().back(), okMessage(messages::kFileMissing, MessageIcon::error));
    EXPECT_EQ(ledgerModel.document().currentPath(), stdPath("work/2004.tlyb"));
    EXPECT_FALSE(dialog.isVisible());
}

// An empty name shows a message with no icon, keeps the dialog open, refocuses the name box and
// leaves the model and disk untouched, in both modes.
TEST_F(LedgerFileDialogTest, AnEmptyNameIsRefusedInBothModes) {
    for (const Mode mode : {Mode::open, Mode::saveAs}) {
        SCOPED_TRACE(mode == Mode::open ? "open" : "save");
        boxes.forget();
        dialog.showFor(mode);
        nameBox()->setText(QString());
        fileList()->setFocus();

        (mode == Mode::open ? openButton() : saveButton())->click();

        EXPECT_EQ(boxes.shown(), std::vector{okMessage(kEnterFileName, MessageIcon::none)});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), nameBox());
        EXPECT_EQ(ledgerModel.document().currentPath(), "");
        EXPECT_EQ(ledgerModel.document().company.companyName, "作業中の会社");
        EXPECT_TRUE(filesIn("work").isEmpty());
        EXPECT_TRUE(filesIn("home").isEmpty());
        dialog.reject();
    }
}

// Typed paths may be absolute or relative to the shown folder "work" and are cleaned:
// "<disk>//home//books/../books/doubled" ends as home/books/doubled.tlyb, and "sub/./below.tlyb"
// keeps its own extension.
TEST_F(LedgerFileDialogTest, ATypedPathOpensOrSavesThatFile) {
    struct Case {
        Mode mode;
        const char* typed;  // "<disk>" stands for the disk's absolute path
        const char* file;
    };
    const Case cases[] = {
        {Mode::saveAs, "<disk>/home/books/absolute", "home/books/absolute.tlyb"},
        {Mode::saveAs, "../home/books/relative", "home/books/relative.tlyb"},
        {Mode::saveAs, "sub/./below.tlyb", "work/sub/below.tlyb"},
        {Mode::saveAs, "<disk>//home//books/../books/doubled", "home/books/doubled.tlyb"},
        {Mode::open, "<disk>/home/books/h.tlyb", "home/books/h.tlyb"},
        {Mode::open, "../home/books/h", "home/books/h.tlyb"},
    };
    QDir(path("work")).mkdir(QStringLiteral("sub"));
    writeLedger("home/books/h.tlyb", "H社");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Opening into an empty model asks no question; for saving, the company is set again so
        // the written file has one to read back.
        ledgerModel.clear();  // nothing to lose, so opening asks nothing
        if (c.mode == Mode::saveAs) ledgerModel.setCompany({"作業中の会社", "", ""});
        boxes.forget();

        enter(c.mode, c.typed);

        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(ledgerModel.document().currentPath(), stdPath(file));
        EXPECT_EQ(ledgerModel.document().company.companyName,
                  c.mode == Mode::open ? "H社" : "作業中の会社");
        EXPECT_EQ(companyIn(file), c.mode == Mode::open ? "H社" : "作業中の会社");
        EXPECT_FALSE(dialog.isVisible());
    }
    // Folders are not counted, so this shows that no case wrote a file straight into "work".
    EXPECT_TRUE(filesIn("work").isEmpty());
}

// A typed path naming an existing folder moves the dialog there without a message: "~" means the
// home folder, ".." from "work" is the disk's root, and "sub.tlyb/." is a folder though it ends
// like a ledger name.
TEST_F(LedgerFileDialogTest, APathNamingAFolderMovesTheDialogThere) {
    struct Case {
        Mode mode;
        const char* typed;
        const char* folder;  // null: the home folder
    };
    const Case cases[] = {
        {Mode::open, "../home/books", "home/books"}, {Mode::saveAs, "../home/books/", "home/books"},
        {Mode::open, "<disk>/home/usb", "home/usb"}, {Mode::saveAs, "..", ""},
        {Mode::open, "sub.tlyb/.", "work/sub.tlyb"}, {Mode::saveAs, "~", nullptr},
    };
    writeBytes("home/books/h.tlyb", "x");
    QDir(path("work")).mkdir(QStringLiteral("sub.tlyb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.forget();

        enter(c.mode, c.typed);

        // cleanPath turns the empty case's trailing-slash path into the disk path itself.
        const QString folder = c.folder ? QDir::cleanPath(path(QString::fromUtf8(c.folder)))
                                        : QDir::cleanPath(QDir::homePath());
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.directory(), folder);
        EXPECT_EQ(treeDirectory(), folder);
        EXPECT_EQ(child<QLineEdit>("folderPathLine")->text(), folder);
        EXPECT_EQ(nameBox()->text(), "");
        EXPECT_EQ(dialog.focusWidget(), nameBox());
        EXPECT_EQ(ledgerModel.document().currentPath(), "");
        dialog.reject();
    }
    EXPECT_TRUE(filesIn("work").isEmpty());
}

// Once the tree has read the home folder without its hidden folders, a path into one shows them.
TEST_F(LedgerFileDialogTest, AFolderInsideAHiddenOneShowsInTheTree) {
    // The books folder lies under a hidden one; the home folder is loaded first so the tree has
    // already read it with hidden folders left out.
    QDir(path("home")).mkpath(QStringLiteral(".local/share/books"));
    dialog.showFor(Mode::open);
    driveChooser()->setCurrentIndex(0);
    waitUntilLoaded(path("home"));

    nameBox()->setText(path("home/.local/share/books"));
    openButton()->click();

    EXPECT_EQ(dialog.directory(), path("home/.local/share/books"));
    // The model filters its folders anew in the background.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return treeDirectory() == path("home/.local/share/books") &&
               tree()->visualRect(tree()->currentIndex()).isValid();
    }));
}

// A path into a folder that does not exist, or through a file such as file.tlyb, is refused with
// the full folder of the typed path named, for example home/nowhere/deeper; nothing is created and
// the dialog stays in "work".
TEST_F(LedgerFileDialogTest, APathIntoAMissingFolderIsRefusedAndNothingIsWritten) {
    struct Case {
        Mode mode;
        const char* typed;
        const char* folder;  // as the message names it
    };
    const Case cases[] = {
        {Mode::saveAs, "nowhere/x", "work/nowhere"},
        {Mode::saveAs, "nowhere/", "work/nowhere"},
        {Mode::saveAs, "file.tlyb/x", "work/file.tlyb"},
        {Mode::open, "<disk>/gone/x.tlyb", "gone"},
        {Mode::open, "../home/nowhere/deeper/x", "home/nowhere/deeper"},
    };
    writeBytes("work/file.tlyb", "old contents");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.forget();

        enter(c.mode, c.typed);

        const QString message =
            QString::fromUtf8(kFolderMissing) + u'\n' + path(QString::fromUtf8(c.folder));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().front().text, message);
        EXPECT_EQ(boxes.shown().front().icon, MessageIcon::error);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), nameBox());
        EXPECT_EQ(dialog.directory(), path("work"));
        EXPECT_EQ(ledgerModel.document().currentPath(), "");
        EXPECT_EQ(ledgerModel.document().company.companyName, "作業中の会社");
        dialog.reject();
    }
    EXPECT_EQ(filesIn("work"), QStringList{"file.tlyb"});
    EXPECT_EQ(bytesOf("work/file.tlyb"), "old contents");
    EXPECT_FALSE(QFileInfo::exists(path("home/nowhere")));
}

// A typed absolute path is checked for an existing file even though the file is outside the listed
// folder; "home/books/case" asks nothing because only Case.tlyb exists.
TEST_F(LedgerFileDialogTest, SavingToATypedPathOfAnExistingFileOutsideTheListAsksFirst) {
    writeBytes("home/books/2004.tlyb", "old contents");
    writeBytes("home/books/Case.tlyb", "old contents");
    struct Case {
        const char* typed;
        std::optional<MessageAnswer> answer;  // none: not asked
        const char* file;
        bool replaced;
    };
    const Case cases[] = {
        {"home/books/2004", MessageAnswer::no, "home/books/2004.tlyb", false},
        {"home/books/2004.tlyb", MessageAnswer::yes, "home/books/2004.tlyb", true},
        {"home/books/case", std::nullopt, "home/books/case.tlyb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing matters once a case has saved into home/books: without it the dialog would
        // start there and the assertion below would stop the case.
        ledgerModel.clear();  // the dialog starts away from the file's folder
        ledgerModel.setCompany({"作業中の会社", "", ""});
        boxes.forget();
        if (c.answer) boxes.answer(*c.answer);
        dialog.showFor(Mode::saveAs);
        ASSERT_NE(dialog.directory(), path("home/books"));
        nameBox()->setText(path(QString::fromUtf8(c.typed)));

        saveButton()->click();

        ASSERT_FALSE(boxes.shown().empty());
        // The first message is the replace question exactly when the case scripted an answer to
        // it.
        EXPECT_EQ(boxes.shown().front() == question(kReplaceExisting, MessageAnswer::no),
                  c.answer.has_value());
        const QString file = QString::fromUtf8(c.file);
        // The file answered no to still holds raw bytes, which read as "<unreadable>".
        EXPECT_EQ(companyIn(file), c.replaced ? "作業中の会社" : "<unreadable>");
        EXPECT_EQ(dialog.isVisible(), !c.replaced);
        dialog.reject();
    }
    EXPECT_EQ(bytesOf("home/books/Case.tlyb"), "old contents");
}

// The read-only path line follows every folder change, whether made through the tree or the drive
// chooser.
TEST_F(LedgerFileDialogTest, TheShownFoldersPathIsAReadOnlyLineThatCanBeCopied) {
    dialog.showFor(Mode::open);
    auto* line = child<QLineEdit>("folderPathLine");
    EXPECT_EQ(line->text(), path("work"));
    EXPECT_TRUE(line->isReadOnly());
    line->selectAll();
    EXPECT_EQ(line->selectedText(), path("work"));

    chooseDirectory("home/books");
    EXPECT_EQ(line->text(), path("home/books"));
    driveChooser()->setCurrentIndex(2);
    EXPECT_EQ(line->text(), path("home/usb"));
}

TEST_F(LedgerFileDialogTest, TheTreeFollowsTheFolderOfAChosenFile) {
    // Eighty folders, named folder00 to folder79, make the home folder's list taller than the
    // tree, so folder70 can be scrolled out of view.
    for (int i = 0; i < 80; ++i) {
        QDir(path("home")).mkdir(QStringLiteral("folder%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    writeBytes("home/folder70/a.tlyb", "x");
    dialog.showFor(Mode::open);
    driveChooser()->setCurrentIndex(0);
    waitUntilLoaded(path("home"));
    chooseDirectory("home/folder70");
    auto* model = qobject_cast<QFileSystemModel*>(tree()->model());
    const QModelIndex folder = model->index(path("home/folder70"));
    // The user takes the tree over and scrolls it away from the folder.
    QTest::keyClick(tree(), Qt::Key_Shift);
    tree()->scrollToTop();
    ASSERT_FALSE(isShownInTree(folder));

    // Choosing a file scrolls the tree back to its folder, though the user had scrolled it away,
    // and fills nothing into the name box.
    select("a.tlyb");

    EXPECT_TRUE(isShownInTree(folder));
    EXPECT_EQ(treeDirectory(), path("home/folder70"));
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_EQ(listed(), QStringList{"a.tlyb"});
}

// Only files ending in lowercase ".tlyb" with something before it are listed, hidden ones
// included; "tlyb", "c.TLYB", "d.tlyb.bak" and the folder folder.tlyb are left out. The order is
// by character code, so ".hidden.tlyb" comes before "B.tlyb", which comes before "a.tlyb".
TEST_F(LedgerFileDialogTest, TheFileListShowsTheDirectorysLedgerFilesByName) {
    for (const char* name :
         {"b.tlyb", "B.tlyb", "a.tlyb", ".hidden.tlyb", "c.TLYB", "d.tlyb.bak", "e.txt", "tlyb"}) {
        writeBytes(QStringLiteral("work/") + QString::fromUtf8(name), "x");
    }
    QDir(path("work")).mkdir(QStringLiteral("folder.tlyb"));

    dialog.showFor(Mode::open);

    EXPECT_EQ(listed(), (QStringList{".hidden.tlyb", "B.tlyb", "a.tlyb", "b.tlyb"}));
}

// "work" holds a ledger file and a folder, yet its only row in the tree is the folder; sub/deeper
// lies one level down and is not counted.
TEST_F(LedgerFileDialogTest, TheTreeHoldsDirectoriesOnly) {
    writeBytes("work/a.tlyb", "x");
    QDir(path("work")).mkpath(QStringLiteral("sub/deeper"));
    dialog.showFor(Mode::open);

    waitUntilLoaded(path("work"));
    auto* model = qobject_cast<QFileSystemModel*>(tree()->model());
    const QModelIndex work = model->index(path("work"));
    ASSERT_EQ(model->rowCount(work), 1);
    EXPECT_EQ(model->fileName(model->index(0, 0, work)), "sub");
}

// The dialog starts in "work" on the disk drive; choosing a folder lists its ledgers and moves the
// drive chooser to the innermost drive holding it.
TEST_F(LedgerFileDialogTest, ChoosingADirectoryListsItsFilesAndChoosingAFileChangesNothingElse) {
    writeBytes("work/w.tlyb", "x");
    writeBytes("home/books/h.tlyb", "x");
    dialog.showFor(Mode::open);
    EXPECT_EQ(driveChooser()->currentText(), "disk");

    chooseDirectory("home/books");
    EXPECT_EQ(listed(), QStringList{"h.tlyb"});
    EXPECT_EQ(dialog.directory(), path("home/books"));
    EXPECT_EQ(driveChooser()->currentText(), "home");
    chooseDirectory("home/usb");
    EXPECT_EQ(driveChooser()->currentText(), "usb");
    chooseDirectory("home/books");

    select("h.tlyb");
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_EQ(treeDirectory(), path("home/books"));
    EXPECT_EQ(listed(), QStringList{"h.tlyb"});
}

// The chooser holds the four fake drives, and choosing one shows its root in the tree and its
// ledgers in the list.
TEST_F(LedgerFileDialogTest, ChoosingADriveShowsItsRootAndAnUnreadableOneIsReported) {
    writeBytes("top.tlyb", "x");
    writeBytes("home/h.tlyb", "x");
    dialog.showFor(Mode::open);
    ASSERT_EQ(driveChooser()->count(), 4);

    driveChooser()->setCurrentIndex(0);
    EXPECT_EQ(treeDirectory(), path("home"));
    EXPECT_EQ(listed(), QStringList{"h.tlyb"});

    driveChooser()->setCurrentIndex(1);
    EXPECT_EQ(treeDirectory(), disk.path());
    EXPECT_EQ(listed(), QStringList{"top.tlyb"});
    EXPECT_TRUE(boxes.shown().empty());

    // The removed volume is reported as an error and the chooser returns to the drive of the
    // folder still shown, leaving the tree and list as they were.
    driveChooser()->setCurrentIndex(3);
    EXPECT_EQ(boxes.shown(), std::vector{okMessage(kDriveUnreadable, MessageIcon::error)});
    EXPECT_EQ(driveChooser()->currentIndex(), 1);
    EXPECT_EQ(treeDirectory(), disk.path());
    EXPECT_EQ(listed(), QStringList{"top.tlyb"});

    // It returns to the drive of whatever directory is shown.
    chooseDirectory("home/books");
    boxes.forget();
    driveChooser()->setCurrentIndex(3);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(driveChooser()->currentText(), "home");
    EXPECT_EQ(dialog.directory(), path("home/books"));
}

// The dialog starts in the folder of the ledger last opened or saved, in either mode, rather than
// where it was left.
TEST_F(LedgerFileDialogTest, EachOpeningStartsAtTheCurrentLedgersDirectory) {
    writeLedger("home/books/2004.tlyb", "2004年の会社");
    dialog.showFor(Mode::open);
    EXPECT_EQ(dialog.directory(), path("work"));

    chooseDirectory("home/books");
    select("2004.tlyb");
    boxes.answer(MessageAnswer::no);  // the company being edited was never saved: throw it away
    openButton()->click();

    for (Mode mode : {Mode::open, Mode::saveAs}) {
        dialog.showFor(mode);
        EXPECT_EQ(dialog.directory(), path("home/books"));
        EXPECT_EQ(treeDirectory(), path("home/books"));
        EXPECT_EQ(driveChooser()->currentText(), "home");
        EXPECT_EQ(listed(), QStringList{"2004.tlyb"});
        dialog.reject();
    }

    // Saved elsewhere: the next opening follows the ledger there.
    dialog.showFor(Mode::saveAs);
    chooseDirectory("work");
    nameBox()->setText(QStringLiteral("copy"));
    saveButton()->click();
    dialog.showFor(Mode::open);
    EXPECT_EQ(dialog.directory(), path("work"));
}

// Starting folder: the open ledger's folder if it still exists, else the last folder used if it
// still exists, else the home folder. Each case has its own history and dialog, so the fixture's
// noted "work" does not count.
TEST_F(LedgerFileDialogTest, ItStartsAtTheLedgersFolderElseTheLastFolderUsedElseHome) {
    struct Case {
        const char* name;
        const char* ledger;      // the open ledger's file; null: it has none
        bool ledgerFolderGone;   // removed after it was opened
        const char* lastFolder;  // null: none was used yet
        bool lastFolderGone;
        const char* expected;  // null: the home folder
    };
    const Case cases[] = {
        {"the ledger's folder", "home/books/a.tlyb", false, "work", false, "home/books"},
        {"the ledger's folder has gone", "home/old/a.tlyb", true, "work", false, "work"},
        {"no ledger file", nullptr, false, "work", false, "work"},
        {"inside a hidden folder", nullptr, false, "home/.local/share/books", false,
         "home/.local/share/books"},
        {"the last folder has gone", nullptr, false, "home/older", true, nullptr},
        {"nothing used yet", nullptr, false, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseSettings;
        RecentLedgers caseHistory(caseSettings.filePath(QStringLiteral("tallyleaf.conf")));
        if (c.lastFolder) {
            const QString folder = path(QString::fromUtf8(c.lastFolder));
            ASSERT_TRUE(QDir().mkpath(folder));
            caseHistory.noteLedger((folder + QStringLiteral("/x.tlyb")).toStdString());
            if (c.lastFolderGone) {
                ASSERT_TRUE(QDir(folder).removeRecursively());
            }
        }
        ledgerModel.clear();
        if (c.ledger) {
            const QString ledger = QString::fromUtf8(c.ledger);
            QDir().mkpath(QFileInfo(path(ledger)).path());
            writeLedger(ledger, "会社");
            // Opens through the session directly, so no question or message is involved in setting
            // the case up.
            ASSERT_EQ(ledgerModel.session().openFile(stdPath(ledger)), OpenStatus::opened);
            if (c.ledgerFolderGone) {
                ASSERT_TRUE(QDir(QFileInfo(path(ledger)).path()).removeRecursively());
            }
        }
        LedgerFileDialog caseDialog(ledgerModel, boxes, caseHistory, [this] { return drives(); });

        caseDialog.showFor(Mode::open);

        const QString expected =
            c.expected ? path(QString::fromUtf8(c.expected)) : QDir::cleanPath(QDir::homePath());
        EXPECT_EQ(caseDialog.directory(), expected);
        EXPECT_EQ(treeDirectoryOf(caseDialog), expected);
        const auto* caseTree = caseDialog.findChild<QTreeView*>("directoryTree");
        // Waits until the starting folder is laid out in the tree, which may happen after its
        // model finishes reading in the background.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return caseTree->visualRect(caseTree->currentIndex()).isValid(); }));
        EXPECT_EQ(caseDialog.findChild<QLineEdit*>("folderPathLine")->text(), expected);
    }
}

// The tree's root is the parent of the drive's folder, and every sibling row is hidden, so that
// folder is the one top item; the open ledger's folder is then scrolled into view.
TEST_F(LedgerFileDialogTest, TheTreeHoldsTheShownFoldersDriveAloneAndScrollsToIt) {
    for (int i = 0; i < 80; ++i) {
        QDir(path("home")).mkdir(QStringLiteral("folder%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    writeLedger("home/folder70/a.tlyb", "会社");
    ledgerModel.clear();
    ASSERT_EQ(ledgerModel.session().openFile(stdPath("home/folder70/a.tlyb")), OpenStatus::opened);

    dialog.showFor(Mode::open);
    auto* model = qobject_cast<QFileSystemModel*>(tree()->model());
    const QModelIndex home = model->index(path("home"));
    waitUntilLoaded(path("home"));

    // The drive's folder is the tree's one top item: nothing beside or above it shows.
    EXPECT_EQ(tree()->rootIndex(), home.parent());
    // Each row beside the home folder must be hidden and the home folder's own row shown.
    for (int row = 0; row < model->rowCount(home.parent()); ++row) {
        const QModelIndex entry = model->index(row, 0, home.parent());
        EXPECT_EQ(tree()->isRowHidden(row, home.parent()), entry != home)
            << model->filePath(entry).toStdString();
    }
    EXPECT_EQ(treeDirectory(), path("home/folder70"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return isShownInTree(model->index(path("home/folder70"))); }));

    // Switching to the disk drive moves the root up to the disk's parent and shows the disk's row.
    driveChooser()->setCurrentIndex(1);
    const QModelIndex whole = model->index(disk.path());
    EXPECT_EQ(tree()->rootIndex(), whole.parent());
    EXPECT_FALSE(tree()->isRowHidden(whole.row(), whole.parent()));
}

// Showing the dialog again in the same mode while it is open only raises it and keeps the typed
// name and selection; a different mode, or a show after closing, starts with both cleared.
TEST_F(LedgerFileDialogTest, ReopeningForgetsTheLastOpeningButRaisingKeepsIt) {
    writeBytes("work/a.tlyb", "x");
    dialog.showFor(Mode::open);
    select("a.tlyb");
    nameBox()->setText(QStringLiteral("typed"));

    dialog.showFor(Mode::open);  // still open: only brought forward
    EXPECT_EQ(nameBox()->text(), "typed");
    EXPECT_EQ(fileList()->selectedItems().size(), 1);

    dialog.showFor(Mode::saveAs);  // open in the other mode: starts afresh in the new one
    EXPECT_EQ(dialog.windowTitle(), "名前をつけて保存");
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_FALSE(openButton()->isEnabled());
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_TRUE(fileList()->selectedItems().isEmpty());

    select("a.tlyb");
    nameBox()->setText(QStringLiteral("typed"));
    dialog.reject();
    dialog.showFor(Mode::saveAs);
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_TRUE(fileList()->selectedItems().isEmpty());
}

// Whether a mount can hold user files depends on both its root and its type: tmpfs counts at /tmp
// but not under /dev or /run, /run/media counts for removable types, and "/runner" counts because
// only /run and the folders below it are runtime state.
TEST(DriveListTest, KernelAndRuntimeFileSystemsHoldNoUserFiles) {
    struct Case {
        const char* root;
        const char* type;
        bool holds;
    };
    const Case cases[] = {
        {"/", "ext4", true},
        {"/", "overlay", true},
        {"/home", "btrfs", true},
        {"/media/user/USB", "vfat", true},
        {"/run/media/user/USB", "exfat", true},
        {"/tmp", "tmpfs", true},
        {"/mnt/share", "nfs4", true},
        {"/proc", "proc", false},
        {"/sys", "sysfs", false},
        {"/sys/fs/cgroup", "cgroup2", false},
        {"/dev", "devtmpfs", false},
        {"/dev/shm", "tmpfs", false},
        {"/run", "tmpfs", false},
        {"/run/user/1000", "tmpfs", false},
        {"/run/lock", "tmpfs", false},
        {"/snap/core/1", "squashfs", false},
        {"/proc/sys/fs/binfmt_misc", "binfmt_misc", false},
        {"/runner", "ext4", true},  // only /run itself is runtime state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.type);
        EXPECT_EQ(holdsUserFiles(QString::fromUtf8(c.root), c.type), c.holds);
    }
}

// Runs against the machine's real mounts: the list is not empty, starts with the cleaned home
// folder marked as home, and names each existing directory once.
TEST(DriveListTest, TheHomeFolderComesFirstAndEveryDriveIsADirectoryListedOnce) {
    const QList<DriveEntry> drives = mountedDrives();

    ASSERT_FALSE(drives.isEmpty());
    EXPECT_TRUE(drives.first().home);
    EXPECT_EQ(drives.first().root, QDir::cleanPath(QDir::homePath()));
    QStringList roots;
    for (const DriveEntry& drive : drives) {
        SCOPED_TRACE(drive.root.toStdString());
        EXPECT_TRUE(QFileInfo(drive.root).isDir());
        EXPECT_FALSE(roots.contains(drive.root));
        roots << drive.root;
    }
}

}  // namespace
}  // namespace tallyleaf::testing
