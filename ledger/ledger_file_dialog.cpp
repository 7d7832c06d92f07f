/*
 * A non-modal window that serves both open and save-as. showFor sets the mode and resets the
 * browser and the name box. The enabled button then runs completedName to check and finish the
 * typed name, emits a signal with the full path and closes. The owner does the file work; the
 * dialog only settles a path and asks before replacing.
 */
#include "ledger/ledger_file_dialog.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

#include "ledger/ledger_messages.h"
#include "ui/message_boxes.h"
#include "ui/ui_messages.h"
#include "ui/window_parts.h"
#include "ui/workspace.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// Appended to typed names and used as the browser's filter; compared case-sensitively.
const QString kExtension = QStringLiteral(".tlyb");

}  // namespace

LedgerFileDialog::LedgerFileDialog(const Workspace& workspace, MessageBoxes& messageBoxes,
                                   DirectoryProvider startDirectory, DriveLister drives,
                                   QWidget* parent)
    : QDialog(parent),
      workspace_(workspace),
      messageBoxes_(messageBoxes),
      startDirectory_(startDirectory ? std::move(startDirectory)
                                     : DirectoryProvider([] { return QDir::currentPath(); })) {
    setObjectName(QStringLiteral("ledgerFileDialog"));
    useFixedFrame(this);
    // Non-modal, so the other windows stay usable; showFor brings the dialog forward when it is
    // asked for again.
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
    // Same mode while shown: keep what the user chose and typed. A different mode falls through
    // and resets everything.
    if (wasVisible && mode == mode_) {
        raise();
        activateWindow();
        return;
    }
    mode_ = mode;
    const bool opening = mode == Mode::open;
    setWindowTitle(text(opening ? "ファイルを開く" : "名前をつけて保存"));
    // Only the button for the mode is enabled and default, so Enter runs open or save.
    saveButton_->setEnabled(!opening);
    saveButton_->setDefault(!opening);
    openButton_->setEnabled(opening);
    openButton_->setDefault(opening);

    fileNameBox_->clear();
    // The start-directory provider is called each time the dialog is shown afresh; it serves when
    // currentPath gives no directory.
    browser_->start(startingDirectoryFor(workspace_.document().currentPath(), startDirectory_()));
    fileNameBox_->setFocus();

    show();
    // show() does nothing to a window that is already visible, so one switched to another mode is
    // raised here.
    if (wasVisible) raise();
    activateWindow();
}

void LedgerFileDialog::openChosenFile() {
    // A file selected in the list replaces the typed name before the name is checked.
    if (const std::optional<QString> selected = browser_->selectedFile()) {
        fileNameBox_->setText(*selected);
    }
    const std::optional<QString> name = completedName();
    if (!name) return;
    emit openRequested(pathFor(*name));
    accept();
}

void LedgerFileDialog::saveUnderName() {
    const std::optional<QString> name = completedName();
    if (!name) return;
    // The list may be older than the directory's contents; replacing must never go unasked.
    browser_->listFiles(browser_->selectedFile().value_or(QString()));
    // The default answer is no. Declining keeps the dialog open with focus on the name.
    if (browser_->lists(*name) &&
        !messageBoxes_.ask(text(messages::kReplaceExisting), MessageAnswer::no)) {
        fileNameBox_->setFocus();
        return;
    }
    emit saveRequested(pathFor(*name));
    accept();
}

std::optional<QString> LedgerFileDialog::completedName() {
    QString name = fileNameBox_->text();
    const char* refusal = nullptr;
    if (name.isEmpty()) {
        refusal = messages::kEnterFileName;
    } else if (name.contains(u'/')) {
        // It would name a file outside the directory that the dialog shows.
        refusal = messages::kNoSlashInName;
    }
    if (refusal) {
        messageBoxes_.tell(text(refusal), MessageIcon::none);
        fileNameBox_->setFocus();
        return std::nullopt;
    }
    // Case-sensitive: "abc" becomes "abc.tlyb", and "abc.TLYB" becomes "abc.TLYB.tlyb".
    if (!name.endsWith(kExtension, Qt::CaseSensitive)) name += kExtension;
    // Writes the completed name back, so the box shows the name that will be used.
    fileNameBox_->setText(name);
    return name;
}

std::string LedgerFileDialog::pathFor(const QString& name) const {
    // The browser joins the name to the directory it shows.
    return browser_->pathFor(name).toStdString();
}

}  // namespace tallyleaf
