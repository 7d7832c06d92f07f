#include "ledger/ledger_file_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "workspace/ledger_file_commands.h"
#include "workspace/message_boxes.h"
#include "workspace/window_parts.h"
#include "workspace/workspace.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

constexpr const char* kEnterFileName = "ファイル名を入力してください。";
constexpr const char* kNoSlashInName = "ファイル名に「/」は使えません。";
constexpr const char* kReplaceExisting = "同じファイル名が存在しますが上書きしますか？";
const QString kExtension = QStringLiteral(".tlyb");

}  // namespace

LedgerFileDialog::LedgerFileDialog(Workspace& workspace, LedgerFileCommands& commands,
                                   MessageBoxes& messageBoxes, DirectoryProvider startDirectory,
                                   DriveLister drives, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      workspace_(workspace),
      commands_(commands),
      messageBoxes_(messageBoxes),
      startDirectory_(startDirectory ? std::move(startDirectory)
                                     : DirectoryProvider([] { return QDir::currentPath(); })) {
    setObjectName(QStringLiteral("ledgerFileDialog"));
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

    fileNameBox_ = new QLineEdit;
    fileNameBox_->setObjectName(QStringLiteral("fileNameBox"));
    auto* fileNameLabel = new QLabel(text("ファイル名"));
    fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    fileNameLabel->setBuddy(fileNameBox_);

    saveButton_ = button("保存(&S)", "saveButton");
    openButton_ = button("開く(&O)", "openButton");
    cancelButton_ = button("キャンセル(&C)", "cancelButton");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(openButton_);
    buttons->addWidget(cancelButton_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(browser_);
    column->addSpacing(4);
    column->addWidget(fileNameLabel);
    column->addWidget(fileNameBox_);
    column->addSpacing(4);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(browser_->lastControl(), fileNameBox_);
    setTabOrder(fileNameBox_, saveButton_);
    setTabOrder(saveButton_, openButton_);
    setTabOrder(openButton_, cancelButton_);
}

void LedgerFileDialog::showFor(Mode mode) {
    const bool wasVisible = isVisible();
    if (wasVisible && mode == mode_) {
        raise();
        activateWindow();
        return;
    }
    mode_ = mode;
    const bool opening = mode == Mode::open;
    setWindowTitle(text(opening ? "ファイルを開く" : "名前をつけて保存"));
    saveButton_->setEnabled(!opening);
    saveButton_->setDefault(!opening);
    openButton_->setEnabled(opening);
    openButton_->setDefault(opening);

    fileNameBox_->clear();
    browser_->start(startingDirectoryFor(workspace_.document().currentPath(), startDirectory_()));
    fileNameBox_->setFocus();

    show();
    if (wasVisible) raise();
    activateWindow();
}

void LedgerFileDialog::openChosenFile() {
    if (const std::optional<QString> selected = browser_->selectedFile()) {
        fileNameBox_->setText(*selected);
    }
    const std::optional<QString> name = completedName();
    if (!name) return;
    commands_.openfile(pathFor(*name));
    accept();
}

void LedgerFileDialog::saveUnderName() {
    const std::optional<QString> name = completedName();
    if (!name) return;
    // The list may be older than the directory's contents; replacing must never go unasked.
    browser_->listFiles(browser_->selectedFile().value_or(QString()));
    if (browser_->lists(*name) && !messageBoxes_.ask(text(kReplaceExisting), MessageAnswer::no)) {
        fileNameBox_->setFocus();
        return;
    }
    commands_.hozon(pathFor(*name));
    accept();
}

std::optional<QString> LedgerFileDialog::completedName() {
    QString name = fileNameBox_->text();
    const char* refusal = nullptr;
    if (name.isEmpty()) {
        refusal = kEnterFileName;
    } else if (name.contains(u'/')) {
        // It would name a file outside the directory that the dialog shows.
        refusal = kNoSlashInName;
    }
    if (refusal) {
        messageBoxes_.tell(text(refusal), MessageIcon::none);
        fileNameBox_->setFocus();
        return std::nullopt;
    }
    if (!name.endsWith(kExtension, Qt::CaseSensitive)) name += kExtension;
    fileNameBox_->setText(name);
    return name;
}

std::string LedgerFileDialog::pathFor(const QString& name) const {
    return browser_->pathFor(name).toStdString();
}

}  // namespace tallyleaf
