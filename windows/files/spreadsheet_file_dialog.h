// Excel形式で保存: where every spreadsheet the program writes is saved. The window that wants a
// spreadsheet shows it for its target; 保存 settles the folder and the name and hands them back
// through saveRequested.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "spreadsheet/spreadsheet_target.h"
#include "ui/folder_browser.h"

class QLineEdit;
class QPushButton;

namespace tallyleaf {

class MessageBoxes;
class LedgerModel;

class SpreadsheetFileDialog final : public QDialog {
    Q_OBJECT

public:
    using DirectoryProvider = std::function<QString()>;

    // Without providers it starts in the process's working directory and lists mountedDrives().
    SpreadsheetFileDialog(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                          DirectoryProvider workingDirectory = {},
                          FolderBrowser::DriveLister drives = {}, QWidget* parent = nullptr);

    // Sets the target and shows the dialog, modeless. Unless it is loaded already it starts
    // afresh in the folder of the ledger's file (the working directory when there is none or it
    // has gone); while loaded it is only brought forward, keeping what the user chose and typed.
    void showFor(SpreadsheetTarget target);
    SpreadsheetTarget target() const { return target_; }

    // Closes it and forgets what the user chose; the next showFor starts afresh.
    void unload();
    // Hides it, keeping what the user chose for the next showFor.
    void hideKeepingState();
    bool isLoaded() const { return loaded_; }

    // What 保存 settled: the folder the file list shows, the name as completed, and both joined.
    QString chosenFolder() const;
    QString chosenFileName() const;
    QString chosenPath() const;

    // Cancel, Esc and the close box unload.
    void reject() override;

signals:
    void saveRequested(tallyleaf::SpreadsheetTarget target);

private:
    void buildLayout(FolderBrowser::DriveLister drives);
    void load();
    void save();

    const LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    DirectoryProvider workingDirectory_;

    SpreadsheetTarget target_ = SpreadsheetTarget::incomeStatement;
    bool loaded_ = false;

    FolderBrowser* browser_ = nullptr;
    QLineEdit* fileNameBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace tallyleaf
