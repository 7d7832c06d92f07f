// The program's own window for choosing a ledger file to open, or a name to save the ledger
// under: a drive chooser, a directory tree, the directory's ledger files and a file name box.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace tallyleaf {

class LedgerFileCommands;
class MessageBoxes;
class Workspace;

// One entry of the drive chooser. Without drive letters, the drives are the user's home folder
// and the mounted volumes.
struct DriveEntry {
    QString root;  // absolute and clean
    QString caption;
    bool home = false;
};

// The home folder first, then the volumes that can hold the user's files, by root path.
QList<DriveEntry> mountedDrives();

// False for kernel and runtime file systems (proc, sysfs, the tmpfs mounts under /run, ...).
bool holdsUserFiles(const QString& root, const QByteArray& fileSystemType);

class LedgerFileDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Mode { open, saveAs };
    using DirectoryProvider = std::function<QString()>;
    using DriveLister = std::function<QList<DriveEntry>()>;

    // Without providers it starts in the working directory and lists mountedDrives().
    LedgerFileDialog(Workspace& workspace, LedgerFileCommands& commands, MessageBoxes& messageBoxes,
                     DirectoryProvider startDirectory = {}, DriveLister drives = {},
                     QWidget* parent = nullptr);

    // Shows the dialog afresh in `mode`, at the directory of currentPath or, when there is none
    // or it has gone, at the start directory. While it is already shown in that mode it is only
    // brought forward, keeping what the user has chosen and typed.
    void showFor(Mode mode);

    // The directory whose files are listed and into which the chosen name is joined.
    QString directory() const { return directory_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QString startingDirectory() const;
    void fillDriveChooser();
    int driveIndexFor(const QString& directory) const;
    void showDirectory(const QString& directory);
    void followDirectory(const QString& directory);
    void centreCurrentDirectory();
    // Lists the directory's ledger files, selecting the one named `selectedName` if any.
    void listFiles(const QString& selectedName = {});

    void chooseDrive(int index);
    void chooseDirectory(const QModelIndex& current);
    void openChosenFile();
    void saveUnderName();
    std::optional<QString> completedName();
    std::string pathFor(const QString& name) const;

    Workspace& workspace_;
    LedgerFileCommands& commands_;
    MessageBoxes& messageBoxes_;
    DirectoryProvider startDirectory_;
    DriveLister drives_;

    Mode mode_ = Mode::open;
    QList<DriveEntry> driveEntries_;
    QString directory_;
    bool keepCentred_ = false;

    QComboBox* driveChooser_ = nullptr;
    QFileSystemModel* directoryModel_ = nullptr;
    QTreeView* directoryTree_ = nullptr;
    QListWidget* fileList_ = nullptr;
    QLineEdit* fileNameBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace tallyleaf
