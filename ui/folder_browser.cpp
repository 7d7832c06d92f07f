/*
 * Builds the folder-and-file pane of the program's file dialogs. mountedDrives lists the home
 * folder and the mounted volumes that hold user files. FolderBrowser shows them in a chooser,
 * beside a QFileSystemModel tree rooted at one drive and a list of the files that match a pattern.
 * Picking a drive or a tree row goes through followDirectory, which updates directory_, the path
 * line, the file list and the chooser. revealDirectory then moves the tree to directory_ and keeps
 * it centred while the model loads, until the user clicks, scrolls or types in it.
 */
#include "ui/folder_browser.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "ui/message_boxes.h"
#include "ui/ui_messages.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// Folders only, without the . and .. entries; revealDirectory adds Hidden while the shown folder
// lies inside a hidden one.
const QDir::Filters kFolders = QDir::AllDirs | QDir::NoDotAndDotDot;

// True when `path` is `directory` or lies below it.
bool isWithin(const QString& path, const QString& directory) {
    // Compares strings only, without resolving links: "/home/ab" is not within "/home/a", because
    // the prefix is given a trailing slash.
    if (path == directory) return true;
    // The root "/" already ends in a slash, so it stays "/" and every absolute path lies within
    // it.
    const QString prefix = directory.endsWith(u'/') ? directory : directory + u'/';
    return path.startsWith(prefix);
}

}  // namespace

bool holdsUserFiles(const QString& root, const QByteArray& fileSystemType) {
    // Volumes of these file system types are never offered, whatever their mount path.
    static const QSet<QByteArray> kernelFileSystems = {
        "proc",    "sysfs",      "devtmpfs",  "devpts",      "cgroup",     "cgroup2",
        "pstore",  "bpf",        "debugfs",   "tracefs",     "securityfs", "configfs",
        "fusectl", "mqueue",     "hugetlbfs", "binfmt_misc", "efivarfs",   "autofs",
        "nsfs",    "rpc_pipefs", "selinuxfs", "squashfs",    "ramfs"};
    if (kernelFileSystems.contains(fileSystemType)) return false;
    // Mount points under these trees are dropped too, whatever their type.
    for (const char* system : {"/proc", "/sys", "/dev", "/snap"}) {
        if (isWithin(root, QString::fromLatin1(system))) return false;
    }
    // Some systems mount removable media under /run/media; the rest of /run is runtime state.
    return !isWithin(root, QStringLiteral("/run")) || isWithin(root, QStringLiteral("/run/media"));
}

QList<DriveEntry> mountedDrives() {
    const QString home = QDir::cleanPath(QDir::homePath());
    // Home comes first and is flagged as home, so it takes the home icon, and a volume mounted at
    // the same root is skipped below.
    QList<DriveEntry> drives{{home, text("ホーム（%1）").arg(home), true}};

    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // Sorted by root path, so the volumes follow home in path order.
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.rootPath() < b.rootPath();
    });
    for (const QStorageInfo& volume : volumes) {
        const QString root = QDir::cleanPath(volume.rootPath());
        // A root already listed, whether home itself or a volume mounted twice, appears only once.
        const bool known = std::any_of(drives.cbegin(), drives.cend(),
                                       [&](const DriveEntry& drive) { return drive.root == root; });
        // Files bind-mounted into containers (/etc/hosts and the like) are mount points too.
        if (known || !volume.isValid() || !volume.isReady() ||
            !holdsUserFiles(root, volume.fileSystemType()) || !QFileInfo(root).isDir()) {
            // Also skipped are volumes that are invalid or not ready, kernel or runtime file
            // systems, and roots that are not directories.
            continue;
        }
        const QString label = volume.name();
        // An unnamed volume shows its root alone; a named one shows root and name, as in
        // "/mnt/usb（DATA）".
        drives.append({root, label.isEmpty() ? root : text("%1（%2）").arg(root, label), false});
    }
    return drives;
}

QString startingDirectoryFor(const std::string& currentPath, const QStringList& fallbacks) {
    // Tried in order: the current ledger's folder first, then each fallback, and home when none of
    // them is a folder.
    QStringList candidates = fallbacks;
    const QString current = QString::fromStdString(currentPath);
    // absolutePath gives the folder that holds the file, made absolute against the working
    // directory when the path is relative.
    if (!current.isEmpty()) candidates.prepend(QFileInfo(current).absolutePath());
    // A ledger whose folder has gone is no place to start; the next candidate is.
    for (const QString& candidate : candidates) {
        const QFileInfo folder(candidate);
        if (!candidate.isEmpty() && folder.isDir()) {
            // Cleaned, so that trailing slashes and "." parts do not make one folder look like two
            // to isWithin.
            return QDir::cleanPath(folder.absoluteFilePath());
        }
    }
    return QDir::cleanPath(QDir::homePath());
}

bool holdsFileNamed(const QString& folder, const QString& name) {
    // Hidden files are included and names compare exactly; a folder that does not exist lists
    // nothing, which gives false.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).contains(name, Qt::CaseSensitive);
}

FolderBrowser::FolderBrowser(QString pattern, Names names, MessageBoxes& messageBoxes,
                             DriveLister drives, QWidget* parent)
    : QWidget(parent),
      pattern_(std::move(pattern)),
      messageBoxes_(messageBoxes),
      drives_(drives ? std::move(drives) : DriveLister(mountedDrives)) {
    buildLayout(names);

    connect(driveChooser_, &QComboBox::currentIndexChanged, this, &FolderBrowser::chooseDrive);
    connect(directoryTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderBrowser::chooseDirectory);
    // The model reads and sorts directories in the background, which moves rows after the first
    // scroll; the tree follows until the user takes it over.
    const auto recentre = [this] {
        if (keepCentred_) centreCurrentDirectory();
    };
    connect(directoryModel_, &QAbstractItemModel::rowsInserted, this, recentre);
    connect(directoryModel_, &QAbstractItemModel::layoutChanged, this, recentre);
    // Rows read later beside the tree root must be hidden as they arrive, not only when the tree
    // is rooted.
    connect(directoryModel_, &QAbstractItemModel::rowsInserted, this,
            &FolderBrowser::hideBesideTreeRoot);
    // A file chosen in the list brings its folder back into the tree's view.
    connect(fileList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current) revealDirectory();
    });
    // Input on any of these parts, the scroll bars included, stops the automatic centring in
    // eventFilter.
    const QList<QWidget*> treeParts{directoryTree_, directoryTree_->viewport(),
                                    directoryTree_->verticalScrollBar(),
                                    directoryTree_->horizontalScrollBar()};
    for (QWidget* part : treeParts) {
        part->installEventFilter(this);
    }
}

void FolderBrowser::buildLayout(const Names& names) {
    // Read-only but selectable, so that the path can be copied; the tab order passes it by.
    pathLine_ = new QLineEdit;
    pathLine_->setObjectName(QStringLiteral("folderPathLine"));
    pathLine_->setAccessibleName(text("フォルダーのパス"));
    pathLine_->setReadOnly(true);
    pathLine_->setFocusPolicy(Qt::ClickFocus);

    driveChooser_ = new QComboBox;
    driveChooser_->setObjectName(QString::fromLatin1(names.drives));
    driveChooser_->setAccessibleName(text("ドライブ"));
    // Long volume captions must not widen the fixed window.
    driveChooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    driveChooser_->setMinimumContentsLength(16);

    directoryModel_ = new QFileSystemModel(this);
    // Folders only; files appear in the separate list.
    directoryModel_->setFilter(kFolders);
    // The model covers the whole tree from "/", while the view's root index narrows what is shown.
    directoryModel_->setRootPath(QStringLiteral("/"));

    directoryTree_ = new QTreeView;
    directoryTree_->setObjectName(QString::fromLatin1(names.directories));
    directoryTree_->setAccessibleName(text("フォルダ"));
    directoryTree_->setModel(directoryModel_);
    // Only the name column stays; the model's size, type and date columns are hidden.
    for (int column = 1; column < directoryModel_->columnCount(); ++column) {
        directoryTree_->hideColumn(column);
    }
    directoryTree_->setHeaderHidden(true);
    directoryTree_->setUniformRowHeights(true);
    directoryTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    directoryTree_->setFixedSize(300, 300);

    fileList_ = new QListWidget;
    fileList_->setObjectName(QString::fromLatin1(names.files));
    fileList_->setAccessibleName(text("ファイル"));
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList_->setFixedWidth(260);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(pathLine_, 0, 0, 1, 2);
    grid->addWidget(driveChooser_, 1, 0);
    grid->addWidget(directoryTree_, 2, 0);
    // The file list spans the chooser and tree rows to their right, and the path line spans both
    // columns above them.
    grid->addWidget(fileList_, 1, 1, 2, 1);

    setTabOrder(driveChooser_, directoryTree_);
    setTabOrder(directoryTree_, fileList_);
}

QWidget* FolderBrowser::firstControl() const { return driveChooser_; }
QWidget* FolderBrowser::lastControl() const { return fileList_; }

void FolderBrowser::start(const QString& directory) {
    // Drives are listed afresh on each start, so volumes mounted since the last start appear.
    fillDriveChooser();
    showDirectory(directory);
}

void FolderBrowser::fillDriveChooser() {
    // Kept beside the chooser so that its indexes map back to roots; blocking the signals stops
    // the refill from calling chooseDrive.
    driveEntries_ = drives_();
    const QSignalBlocker quiet(driveChooser_);
    driveChooser_->clear();
    for (const DriveEntry& drive : driveEntries_) {
        const auto icon = drive.home ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon;
        driveChooser_->addItem(style()->standardIcon(icon), drive.caption, drive.root);
    }
}

// With home at /home/u and a volume at /home/u/disk, /home/u/disk/a picks the volume and /home/u/x
// picks home; a directory on no entry gives -1.
int FolderBrowser::driveIndexFor(const QString& directory) const {
    // The innermost entry wins: home over the volume that holds it, a volume mounted below home
    // over home.
    int best = -1;
    for (int i = 0; i < driveEntries_.size(); ++i) {
        const QString& root = driveEntries_[i].root;
        if (isWithin(directory, root) &&
            (best < 0 || root.size() > driveEntries_[best].root.size())) {
            best = i;
        }
    }
    return best;
}

QString FolderBrowser::driveRootFor(const QString& directory) const {
    const int drive = driveIndexFor(directory);
    // A directory that lies on no listed drive roots the tree at "/".
    return drive < 0 ? QStringLiteral("/") : driveEntries_[drive].root;
}

void FolderBrowser::showDirectory(const QString& directory) {
    // directory_ is set first, because revealDirectory centres on it after the tree has been
    // rooted.
    followDirectory(directory);
    rootTreeAt(driveRootFor(directory));
    revealDirectory();
}

void FolderBrowser::rootTreeAt(const QString& root) {
    treeRoot_ = root;
    // The root's siblings are hidden, so that the tree holds the drive and nothing beside it.
    const QModelIndex parent = directoryModel_->index(root).parent();
    directoryTree_->setRootIndex(parent);
    // Covers rows 0 to rowCount - 1, none at all when the parent has no rows read yet; rows read
    // later arrive through rowsInserted.
    hideBesideTreeRoot(parent, 0, directoryModel_->rowCount(parent) - 1);
}

void FolderBrowser::hideBesideTreeRoot(const QModelIndex& parent, int first, int last) {
    const QModelIndex root = directoryModel_->index(treeRoot_);
    // Runs on every rowsInserted; only insertions among the tree root's siblings matter.
    if (parent != root.parent()) return;
    for (int row = first; row <= last; ++row) {
        // Every sibling of the root is hidden and the root itself is shown, which also unhides a
        // row hidden under an earlier root.
        directoryTree_->setRowHidden(row, parent, directoryModel_->index(row, 0, parent) != root);
    }
}

void FolderBrowser::revealDirectory() {
    // A directory outside the current drive roots the tree again first.
    if (!isWithin(directory_, treeRoot_)) rootTreeAt(driveRootFor(directory_));
    // A folder inside a hidden one (such as ~/.local) shows only while hidden folders do.
    const bool inHidden = directory_.contains(QStringLiteral("/."));
    // Otherwise Hidden is dropped again, so hidden folders disappear once the shown folder is
    // outside them.
    directoryModel_->setFilter(inHidden ? kFolders | QDir::Hidden : kFolders);
    // eventFilter turns this off at the user's first click, wheel turn or key press in the tree.
    keepCentred_ = true;
    centreCurrentDirectory();
}

void FolderBrowser::centreCurrentDirectory() {
    // The folder may show only once the model has read or filtered its parents anew.
    const QModelIndex index = directoryModel_->index(directory_);
    // Selecting only when the index differs avoids reselecting the same folder, but the scroll
    // runs every time, since rows may have moved.
    if (directoryTree_->currentIndex() != index) {
        // chooseDirectory sees directory_ already set and does nothing more.
        directoryTree_->setCurrentIndex(index);
        directoryTree_->expand(index);
    }
    directoryTree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// Leaves the tree alone: chooseDirectory calls this from the tree's own currentChanged, and
// showDirectory reveals the folder afterwards.
void FolderBrowser::followDirectory(const QString& directory) {
    directory_ = directory;
    pathLine_->setText(directory);
    pathLine_->setToolTip(directory);
    listFiles();
    const QSignalBlocker quiet(driveChooser_);
    // Blocked, so that matching the chooser to the directory does not fire chooseDrive and root
    // the tree again; -1 leaves no drive shown.
    driveChooser_->setCurrentIndex(driveIndexFor(directory));
}

// Lists only the files that match the single pattern given at construction, sorted by name, and
// selects the item named selectedName if there is one.
void FolderBrowser::listFiles(const QString& selectedName) {
    fileList_->clear();
    // Case-sensitive, as the names are on disk. Hidden files are listed so that a dialog can
    // ask before replacing one.
    const QStringList names =
        QDir(directory_)
            .entryList({pattern_}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(icon, name, fileList_);
        if (name == selectedName) item->setSelected(true);
    }
}

bool FolderBrowser::lists(const QString& name) const {
    // An exact, case-sensitive match against the listed names, so only files that matched the
    // pattern count.
    return !fileList_->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

std::optional<QString> FolderBrowser::selectedFile() const {
    const QList<QListWidgetItem*> selected = fileList_->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    // The list allows a single selection, so the first selected item is the only one.
    return selected.first()->text();
}

void FolderBrowser::clearFiles() { fileList_->clear(); }

QString FolderBrowser::pathFor(const QString& name) const {
    // The root directory already ends in its separator.
    const QString separator = directory_.endsWith(u'/') ? QString() : QStringLiteral("/");
    return directory_ + separator + name;
}

void FolderBrowser::chooseDrive(int index) {
    // An index outside the entries, such as -1 for no choice, changes nothing.
    if (index < 0 || index >= driveEntries_.size()) return;
    const QString root = driveEntries_[index].root;
    const QFileInfo info(root);
    // A root the user cannot list or enter is refused, and the chooser goes back to the current
    // directory's drive with its signals blocked, so this does not run a second time.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        messageBoxes_.tell(text(messages::kDriveUnreadable), MessageIcon::error);
        const QSignalBlocker quiet(driveChooser_);
        driveChooser_->setCurrentIndex(driveIndexFor(directory_));
        return;
    }
    showDirectory(root);
}

void FolderBrowser::chooseDirectory(const QModelIndex& current) {
    const QString directory = directoryModel_->filePath(current);
    // Skips the empty path of an invalid index and the echo that comes when centreCurrentDirectory
    // sets the current index.
    if (directory.isEmpty() || directory == directory_) return;
    followDirectory(directory);
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            // Any click, wheel turn or key press on the tree or its parts hands the scrolling over
            // to the user.
            keepCentred_ = false;
            break;
        default:
            break;
    }
    // The event is passed on, so the tree still handles it.
    return QWidget::eventFilter(watched, event);
}

// Stacks the browser, the name caption and box, and a row of buttons pushed to the right by a
// stretch.
void layOutFileDialog(QDialog* dialog, FolderBrowser* browser, QLabel* nameCaption,
                      QLineEdit* nameBox, std::initializer_list<QPushButton*> buttons) {
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton* button : buttons) buttonRow->addWidget(button);

    auto* column = new QVBoxLayout(dialog);
    column->addWidget(browser);
    column->addSpacing(4);
    column->addWidget(nameCaption);
    column->addWidget(nameBox);
    column->addSpacing(4);
    column->addLayout(buttonRow);
    // The dialog takes its layout's size hint as a fixed size.
    column->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* previous = nameBox;
    // Tab goes from the file list to the name box and then through the buttons in the order given.
    QWidget::setTabOrder(browser->lastControl(), nameBox);
    for (QPushButton* button : buttons) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

}  // namespace tallyleaf
