// The program's own window for choosing a ledger file to open, or a name to save the ledger
// under: a drive chooser, a directory tree, the directory's path and ledger files and a file name
// box, which takes a path too. It reports what the user chose by a signal, as Qt's own dialogs
// do; its owner opens or saves.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <string>

#include "ui/folder_browser.h"
#include "ui/message_boxes.h"

class QLineEdit;
class QPushButton;

namespace tallyleaf {

class RecentLedgers;
class LedgerModel;

class LedgerFileDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Mode { open, saveAs };
    using DriveLister = FolderBrowser::DriveLister;

    // Without a lister the drives are mountedDrives().
    LedgerFileDialog(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                     const RecentLedgers& recentLedgers, DriveLister drives = {},
                     QWidget* parent = nullptr);

    // Shows the dialog afresh in `mode`, at the directory of currentPath or, when there is none
    // or it has gone, at the last folder in the history, else at the home folder. While it is
    // already shown in that mode it is only brought forward, keeping what the user has chosen
    // and typed.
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
    // The full path of the file that the name box names, with the extension added. Nothing,
    // with the dialog left open, when the box is empty, names a folder (which the dialog then
    // shows) or a file in a folder that does not exist.
    std::optional<QString> settledPath();
    // Tells why the name box was not taken, and puts the focus back into it.
    void refuse(const QString& message, MessageIcon icon);

    const LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    const RecentLedgers& recentLedgers_;

    Mode mode_ = Mode::open;

    FolderBrowser* browser_ = nullptr;
    QLineEdit* fileNameBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace tallyleaf
