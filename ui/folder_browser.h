// What the program's file dialogs share: a drive chooser, a directory tree, the directory's full
// path and its files of one kind, the folder in which a dialog starts, and the dialog's layout.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class QComboBox;
class QDialog;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QListWidget;
class QModelIndex;
class QTreeView;

namespace tallyleaf {

class MessageBoxes;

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

// The folder of the ledger's file; when it has none, or its folder has gone, the first of
// `fallbacks` that is a folder; failing those the home folder. Absolute and clean.
QString startingDirectoryFor(const std::string& currentPath, const QStringList& fallbacks);

// Whether `folder` holds a file named exactly `name` (letter case counts), as its file list would
// show it.
bool holdsFileNamed(const QString& folder, const QString& name);

class FolderBrowser final : public QWidget {
    Q_OBJECT

public:
    using DriveLister = std::function<QList<DriveEntry>()>;

    // The controls' object names, which tests and accessibility tools find them by.
    struct Names {
        const char* drives;
        const char* directories;
        const char* files;
    };

    // Lists the files whose names match `pattern`, case-sensitively. Without a lister the drives
    // are mountedDrives().
    FolderBrowser(QString pattern, Names names, MessageBoxes& messageBoxes, DriveLister drives = {},
                  QWidget* parent = nullptr);

    // Reads the drives afresh and shows `directory`.
    void start(const QString& directory);
    // Shows `directory`: its files, its drive, its path, and the tree of that drive scrolled to
    // it.
    void showDirectory(const QString& directory);

    // The directory whose files are listed.
    QString directory() const { return directory_; }
    // `name` inside directory().
    QString pathFor(const QString& name) const;

    // Reads the directory's files anew, selecting the one named `selectedName` if listed.
    void listFiles(const QString& selectedName = {});
    bool lists(const QString& name) const;
    // The file selected in the list, if any.
    std::optional<QString> selectedFile() const;
    void clearFiles();

    // The first and the last control in tab order.
    QWidget* firstControl() const;
    QWidget* lastControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout(const Names& names);
    void fillDriveChooser();
    int driveIndexFor(const QString& directory) const;
    void followDirectory(const QString& directory);
    // The drive root that contains `directory` most closely; "/" when no drive does.
    QString driveRootFor(const QString& directory) const;
    // The tree shows the folder at `root` as its one top item.
    void rootTreeAt(const QString& root);
    void hideBesideTreeRoot(const QModelIndex& parent, int first, int last);
    // Selects the listed directory in the tree, opened and scrolled to the middle.
    void revealDirectory();
    void centreCurrentDirectory();
    void chooseDrive(int index);
    void chooseDirectory(const QModelIndex& current);

    QString pattern_;
    MessageBoxes& messageBoxes_;
    DriveLister drives_;

    QList<DriveEntry> driveEntries_;
    QString directory_;
    QString treeRoot_;
    bool keepCentred_ = false;

    QLineEdit* pathLine_ = nullptr;
    QComboBox* driveChooser_ = nullptr;
    QFileSystemModel* directoryModel_ = nullptr;
    QTreeView* directoryTree_ = nullptr;
    QListWidget* fileList_ = nullptr;
};

// Lays out a file dialog: the browser, the file name box under its caption, and the buttons in a
// row at the bottom right. The size is fixed; the tab order runs from the browser to the name box
// and along the buttons.
void layOutFileDialog(QDialog* dialog, FolderBrowser* browser, QLabel* nameCaption,
                      QLineEdit* nameBox, std::initializer_list<QPushButton*> buttons);

}  // namespace tallyleaf
