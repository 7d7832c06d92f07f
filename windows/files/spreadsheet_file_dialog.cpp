/*
 * Runs the nonmodal window that picks where a spreadsheet is saved, around a FolderBrowser and a
 * name box. showFor records which target is wanted and loads only when not loaded, so a window
 * hidden by hideKeepingState comes back with the user's folder and name. Cancel, Escape and the
 * close box unload, dropping that state. 保存 completes the name with the extension and emits
 * saveRequested with the target, leaving the window open; the receiver reads chosenFolder,
 * chosenFileName or chosenPath.
 */
#include "windows/files/spreadsheet_file_dialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/ui_messages.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

const QString kExtension = QStringLiteral(".xls");

}  // namespace

SpreadsheetFileDialog::SpreadsheetFileDialog(const LedgerModel& ledgerModel,
                                             MessageBoxes& messageBoxes,
                                             DirectoryProvider workingDirectory,
                                             FolderBrowser::DriveLister drives, QWidget* parent)
    : QDialog(parent),
      ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      workingDirectory_(workingDirectory ? std::move(workingDirectory)
                                         : DirectoryProvider([] { return QDir::currentPath(); })) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(text("Excel形式で保存"));
    useFixedFrame(this);
    setModal(false);
    buildLayout(std::move(drives));

    connect(saveButton_, &QPushButton::clicked, this, &SpreadsheetFileDialog::save);
    // キャンセル goes straight to unload, the same as reject.
    connect(cancelButton_, &QPushButton::clicked, this, &SpreadsheetFileDialog::unload);
}

void SpreadsheetFileDialog::buildLayout(FolderBrowser::DriveLister drives) {
    browser_ = new FolderBrowser(QStringLiteral("*") + kExtension, {"Drive1", "Dir1", "File1"},
                                 messageBoxes_, std::move(drives));

    fileNameBox_ = named<QLineEdit>("Text1");
    saveButton_ = button("保存(&S)", "Command1");
    saveButton_->setDefault(true);
    cancelButton_ = button("キャンセル(&C)", "Command3");
    layOutFileDialog(this, browser_, caption("ファイル名", "Label1", fileNameBox_), fileNameBox_,
                     {saveButton_, cancelButton_});
}

void SpreadsheetFileDialog::showFor(SpreadsheetTarget target) {
    // The target is set even while loaded, so a later showFor from another window retargets it and
    // keeps the chosen name.
    target_ = target;
    if (!loaded_) load();
    present(this);
}

void SpreadsheetFileDialog::load() {
    fileNameBox_->clear();
    browser_->start(
        startingDirectoryFor(ledgerModel_.document().currentPath(), {workingDirectory_()}));
    fileNameBox_->setFocus();
    loaded_ = true;
}

void SpreadsheetFileDialog::unload() {
    loaded_ = false;
    fileNameBox_->clear();
    browser_->clearFiles();
    hide();
    // hide alone sets no result, so the rejected result is set here as QDialog::reject would.
    setResult(QDialog::Rejected);
}

void SpreadsheetFileDialog::hideKeepingState() { hide(); }

void SpreadsheetFileDialog::reject() { unload(); }

QString SpreadsheetFileDialog::chosenFolder() const { return browser_->directory(); }
QString SpreadsheetFileDialog::chosenFileName() const { return fileNameBox_->text(); }
// Joins the browser's folder with the box's text, which save has already completed with the
// extension.
QString SpreadsheetFileDialog::chosenPath() const { return browser_->pathFor(chosenFileName()); }

void SpreadsheetFileDialog::save() {
    // A file picked in the list wins over whatever was typed.
    if (const std::optional<QString> selected = browser_->selectedFile()) {
        fileNameBox_->setText(*selected);
    }
    QString name = fileNameBox_->text();
    if (name.isEmpty()) {
        messageBoxes_.tell(text(messages::kEnterFileName), MessageIcon::none);
        fileNameBox_->setFocus();
        return;
    }
    // The match is case-sensitive, so "book.XLS" becomes "book.XLS.xls".
    if (!name.endsWith(kExtension, Qt::CaseSensitive)) {
        name += kExtension;
        fileNameBox_->setText(name);
    }
    // The window stays shown; hiding or unloading is left to whoever receives the signal.
    emit saveRequested(target_);
}

}  // namespace tallyleaf
