/*
 * Drives the ledger's open and save-as window around a FolderBrowser and a file name box. showFor
 * sets the mode by enabling and defaulting only that mode's button, and starts the browser afresh
 * unless the window is already shown in that mode. Both buttons pass through settledPath, which
 * turns the box's text into a full path with the extension added, moves the browser into a named
 * folder, or refuses. On a path the window emits openRequested or saveRequested and accepts,
 * leaving the file work to its owner.
 */
#include "windows/files/ledger_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

#include "ledger/ledger_messages.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/recent_ledgers.h"
#include "ui/ui_messages.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

const QString kExtension = QStringLiteral(".tlyb");

// The match is case-sensitive, so "a.TLYB" becomes "a.TLYB.tlyb".
QString withExtension(const QString& name) {
    return name.endsWith(kExtension, Qt::CaseSensitive) ? name : name + kExtension;
}

// A text with a "/" in it is a path rather than a name, and so are the names of the folder
// itself, the folder above it and the home folder.
bool isPathText(const QString& typed) {
    // "books/a" and ".." are taken as paths; "books" is taken as a name in the shown folder.
    return typed.contains(u'/') || typed == u'.' || typed == QStringLiteral("..") || typed == u'~';
}

// `typed` from `directory`: absolute as it stands, from the home folder after "~", else below
// `directory`. Not cleaned, so that a last part "." or ".." still shows.
QString fromDirectory(const QString& directory, const QString& typed) {
    // For example, "~/books" becomes the home path plus "/books", and "sub/a" becomes the shown
    // folder plus "/sub/a".
    if (typed.startsWith(u'/')) return typed;
    if (typed == u'~' || typed.startsWith(QStringLiteral("~/"))) {
        return QDir::homePath() + typed.mid(1);
    }
    return directory + u'/' + typed;
}

}  // namespace

LedgerFileDialog::LedgerFileDialog(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                                   const RecentLedgers& recentLedgers, DriveLister drives,
                                   QWidget* parent)
    : QDialog(parent),
      ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      recentLedgers_(recentLedgers) {
    setObjectName(QStringLiteral("ledgerFileDialog"));
    useFixedFrame(this);
    // Nonmodal, so its owner stays usable while it is open.
    setModal(false);
    buildLayout(std::move(drives));

    connect(openButton_, &QPushButton::clicked, this, &LedgerFileDialog::openChosenFile);
    connect(saveButton_, &QPushButton::clicked, this, &LedgerFileDialog::saveUnderName);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void LedgerFileDialog::buildLayout(FolderBrowser::DriveLister drives) {
    browser_ = new FolderBrowser(QStringLiteral("*") + kExtension,
                                 {"driveChooser", "directoryTree", "fileList"}, messageBoxes_,
                                 std::move(drives));

    fileNameBox_ = named<QLineEdit>("fileNameBox");
    saveButton_ = button("保存(&S)", "saveButton");
    openButton_ = button("開く(&O)", "openButton");
    cancelButton_ = button("キャンセル(&C)", "cancelButton");
    layOutFileDialog(this, browser_, caption("ファイル名", "fileNameLabel", fileNameBox_),
                     fileNameBox_, {saveButton_, openButton_, cancelButton_});
}

void LedgerFileDialog::showFor(Mode mode) {
    const bool wasVisible = isVisible();
    // A second showFor in the shown mode only brings the window forward; a different mode rebuilds
    // the title, buttons, box and folder.
    if (wasVisible && mode == mode_) {
        raise();
        activateWindow();
        return;
    }
    mode_ = mode;
    const bool opening = mode == Mode::open;
    setWindowTitle(text(opening ? "ファイルを開く" : "名前をつけて保存"));
    // Only the mode's button is enabled and default, so Enter settles in that mode.
    saveButton_->setEnabled(!opening);
    saveButton_->setDefault(!opening);
    openButton_->setEnabled(opening);
    openButton_->setDefault(opening);

    fileNameBox_->clear();
    browser_->start(startingDirectoryFor(ledgerModel_.document().currentPath(),
                                         {QString::fromStdString(recentLedgers_.lastFolder())}));
    fileNameBox_->setFocus();

    show();
    if (wasVisible) raise();
    activateWindow();
}

void LedgerFileDialog::openChosenFile() {
    // A file picked in the list goes into the box first, so settledPath works on it.
    if (const std::optional<QString> selected = browser_->selectedFile()) {
        fileNameBox_->setText(*selected);
    }
    const std::optional<QString> path = settledPath();
    if (!path) return;
    emit openRequested(path->toStdString());
    accept();
}

void LedgerFileDialog::saveUnderName() {
    const std::optional<QString> path = settledPath();
    if (!path) return;
    // Asked of the folder itself: the list may be older than its contents, or show another
    // folder than the typed path's. Replacing must never go unasked.
    const QFileInfo file(*path);
    // When a file of that name is in the folder, the question defaults to no; declining returns to
    // the box with nothing emitted.
    if (holdsFileNamed(file.path(), file.fileName()) &&
        !messageBoxes_.ask(text(messages::kReplaceExisting), MessageAnswer::no)) {
        fileNameBox_->setFocus();
        return;
    }
    emit saveRequested(path->toStdString());
    accept();
}

std::optional<QString> LedgerFileDialog::settledPath() {
    const QString typed = fileNameBox_->text();
    if (typed.isEmpty()) {
        refuse(text(messages::kEnterFileName), MessageIcon::none);
        return std::nullopt;
    }
    if (!isPathText(typed)) {
        // A plain name has the extension added both in the box and in the path, which the browser
        // joins to its folder; "books" becomes "books.tlyb".
        fileNameBox_->setText(withExtension(typed));
        return browser_->pathFor(withExtension(typed));
    }

    const QFileInfo target(fromDirectory(browser_->directory(), typed));
    const QString name = target.fileName();
    // "books/", "books/." and "books/.." name folders even where there are none.
    const bool namesFolder = name.isEmpty() || name == u'.' || name == QStringLiteral("..");
    // A typed folder that exists is opened in the browser and the box cleared; nothing is settled.
    if (target.isDir()) {
        browser_->showDirectory(QDir::cleanPath(target.filePath()));
        fileNameBox_->clear();
        fileNameBox_->setFocus();
        return std::nullopt;
    }
    // For text that names a folder the whole path is the folder, otherwise its parent; "/none/a"
    // with no /none is refused, showing /none, and so is a text naming a folder that does not
    // exist.
    const QString folder = QDir::cleanPath(namesFolder ? target.filePath() : target.path());
    if (namesFolder || !QFileInfo(folder).isDir()) {
        refuse(text(messages::kFolderMissing) + u'\n' + folder, MessageIcon::error);
        return std::nullopt;
    }
    fileNameBox_->setText(withExtension(typed));
    // The file part, with the extension, is joined to the cleaned folder: "sub/a" gives the
    // folder's path plus "a.tlyb", while the box shows "sub/a.tlyb".
    return QDir(folder).filePath(withExtension(name));
}

void LedgerFileDialog::refuse(const QString& message, MessageIcon icon) {
    messageBoxes_.tell(message, icon);
    fileNameBox_->setFocus();
}

}  // namespace tallyleaf
