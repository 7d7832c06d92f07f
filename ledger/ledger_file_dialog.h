// The program's own window for choosing a ledger file to open, or a name to save the ledger
// under: a drive chooser, a directory tree, the directory's ledger files and a file name box. It
// reports what the user chose by a signal, as Qt's own dialogs do; its owner opens or saves.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "ui/folder_browser.h"

class QLineEdit;
class QPushButton;

namespace tallyleaf {

class MessageBoxes;
class Workspace;

class LedgerFileDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Mode { open, saveAs };
    using DirectoryProvider = std::function<QString()>;
    using DriveLister = FolderBrowser::DriveLister;

    // Without providers it starts in the working directory and lists mountedDrives().
    LedgerFileDialog(const Workspace& workspace, MessageBoxes& messageBoxes,
                     DirectoryProvider startDirectory = {}, DriveLister drives = {},
                     QWidget* parent = nullptr);

    // Shows the dialog afresh in `mode`, at the directory of currentPath or, when there is none
    // or it has gone, at the start directory. While it is already shown in that mode it is only
    // brought forward, keeping what the user has chosen and typed.
    void showFor(Mode mode);

    // The directory whose files are listed and into which the chosen name is joined.
    QString directory() const { return browser_->directory(); }

signals:
    // 開く settled the file: the owner opens it. The dialog closes right after.
    void openRequested(const std::string& path);
    // 保存 settled the name, and the user agreed to replace a file of that name: the owner saves
    // the ledger under it. The dialog closes right after.
    void saveRequested(const std::string& path);

private:
    void buildLayout(FolderBrowser::DriveLister drives);
    void openChosenFile();
    void saveUnderName();
    std::optional<QString> completedName();
    std::string pathFor(const QString& name) const;

    const Workspace& workspace_;
    MessageBoxes& messageBoxes_;
    DirectoryProvider startDirectory_;

    Mode mode_ = Mode::open;

    FolderBrowser* browser_ = nullptr;
    QLineEdit* fileNameBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace tallyleaf
