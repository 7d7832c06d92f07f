#include "ledger/ledger_file_dialog.h"

#include <QComboBox>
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
constexpr const char* kDriveUnreadable = "エラーが発生しました。デバイスを確認してください。";
const QString kExtension = QStringLiteral(".tlyb");

// True when `path` is `directory` or lies below it.
bool isWithin(const QString& path, const QString& directory) {
    if (path == directory) return true;
    const QString prefix = directory.endsWith(u'/') ? directory : directory + u'/';
    return path.startsWith(prefix);
}

}  // namespace

bool holdsUserFiles(const QString& root, const QByteArray& fileSystemType) {
    static const QSet<QByteArray> kernelFileSystems = {
        "proc",    "sysfs",      "devtmpfs",  "devpts",      "cgroup",     "cgroup2",
        "pstore",  "bpf",        "debugfs",   "tracefs",     "securityfs", "configfs",
        "fusectl", "mqueue",     "hugetlbfs", "binfmt_misc", "efivarfs",   "autofs",
        "nsfs",    "rpc_pipefs", "selinuxfs", "squashfs",    "ramfs"};
    if (kernelFileSystems.contains(fileSystemType)) return false;
    for (const char* system : {"/proc", "/sys", "/dev", "/snap"}) {
        if (isWithin(root, QString::fromLatin1(system))) return false;
    }
    // Some systems mount removable media under /run/media; the rest of /run is runtime state.
    return !isWithin(root, QStringLiteral("/run")) || isWithin(root, QStringLiteral("/run/media"));
}

QList<DriveEntry> mountedDrives() {
    const QString home = QDir::cleanPath(QDir::homePath());
    QList<DriveEntry> drives{{home, text("ホーム（%1）").arg(home), true}};

    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.rootPath() < b.rootPath();
    });
    for (const QStorageInfo& volume : volumes) {
        const QString root = QDir::cleanPath(volume.rootPath());
        const bool known = std::any_of(drives.cbegin(), drives.cend(),
                                       [&](const DriveEntry& drive) { return drive.root == root; });
        // Files bind-mounted into containers (/etc/hosts and the like) are mount points too.
        if (known || !volume.isValid() || !volume.isReady() ||
            !holdsUserFiles(root, volume.fileSystemType()) || !QFileInfo(root).isDir()) {
            continue;
        }
        const QString label = volume.name();
        drives.append({root, label.isEmpty() ? root : text("%1（%2）").arg(root, label), false});
    }
    return drives;
}

LedgerFileDialog::LedgerFileDialog(Workspace& workspace, LedgerFileCommands& commands,
                                   MessageBoxes& messageBoxes, DirectoryProvider startDirectory,
                                   DriveLister drives, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      workspace_(workspace),
      commands_(commands),
      messageBoxes_(messageBoxes),
      startDirectory_(startDirectory ? std::move(startDirectory)
                                     : DirectoryProvider([] { return QDir::currentPath(); })),
      drives_(drives ? std::move(drives) : DriveLister(mountedDrives)) {
    setObjectName(QStringLiteral("ledgerFileDialog"));
    setModal(false);
    buildLayout();

    connect(driveChooser_, &QComboBox::currentIndexChanged, this, &LedgerFileDialog::chooseDrive);
    connect(directoryTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LedgerFileDialog::chooseDirectory);
    // The model reads and sorts directories in the background, which moves rows after the first
    // scroll; the tree follows until the user takes it over.
    const auto recentre = [this] {
        if (keepCentred_) centreCurrentDirectory();
    };
    connect(directoryModel_, &QAbstractItemModel::rowsInserted, this, recentre);
    connect(directoryModel_, &QAbstractItemModel::layoutChanged, this, recentre);
    const QList<QWidget*> treeParts{directoryTree_, directoryTree_->viewport(),
                                    directoryTree_->verticalScrollBar(),
                                    directoryTree_->horizontalScrollBar()};
    for (QWidget* part : treeParts) {
        part->installEventFilter(this);
    }
    connect(openButton_, &QPushButton::clicked, this, &LedgerFileDialog::openChosenFile);
    connect(saveButton_, &QPushButton::clicked, this, &LedgerFileDialog::saveUnderName);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void LedgerFileDialog::buildLayout() {
    driveChooser_ = new QComboBox;
    driveChooser_->setObjectName(QStringLiteral("driveChooser"));
    driveChooser_->setAccessibleName(text("ドライブ"));
    // Long volume captions must not widen the fixed window.
    driveChooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    driveChooser_->setMinimumContentsLength(16);

    directoryModel_ = new QFileSystemModel(this);
    directoryModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    directoryModel_->setRootPath(QStringLiteral("/"));

    directoryTree_ = new QTreeView;
    directoryTree_->setObjectName(QStringLiteral("directoryTree"));
    directoryTree_->setAccessibleName(text("フォルダ"));
    directoryTree_->setModel(directoryModel_);
    for (int column = 1; column < directoryModel_->columnCount(); ++column) {
        directoryTree_->hideColumn(column);
    }
    directoryTree_->setHeaderHidden(true);
    directoryTree_->setUniformRowHeights(true);
    directoryTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    directoryTree_->setFixedSize(300, 300);

    fileList_ = new QListWidget;
    fileList_->setObjectName(QStringLiteral("fileList"));
    fileList_->setAccessibleName(text("ファイル"));
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList_->setFixedWidth(260);

    fileNameBox_ = new QLineEdit;
    fileNameBox_->setObjectName(QStringLiteral("fileNameBox"));
    auto* fileNameLabel = new QLabel(text("ファイル名"));
    fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    fileNameLabel->setBuddy(fileNameBox_);

    saveButton_ = button("保存(&S)", "saveButton");
    openButton_ = button("開く(&O)", "openButton");
    cancelButton_ = button("キャンセル(&C)", "cancelButton");

    auto* lists = new QGridLayout;
    lists->addWidget(driveChooser_, 0, 0);
    lists->addWidget(directoryTree_, 1, 0);
    lists->addWidget(fileList_, 0, 1, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(openButton_);
    buttons->addWidget(cancelButton_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(lists);
    column->addSpacing(4);
    column->addWidget(fileNameLabel);
    column->addWidget(fileNameBox_);
    column->addSpacing(4);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(driveChooser_, directoryTree_);
    setTabOrder(directoryTree_, fileList_);
    setTabOrder(fileList_, fileNameBox_);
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
    fillDriveChooser();
    showDirectory(startingDirectory());
    fileNameBox_->setFocus();

    show();
    if (wasVisible) raise();
    activateWindow();
}

QString LedgerFileDialog::startingDirectory() const {
    const QString current = QString::fromStdString(workspace_.document().currentPath());
    if (!current.isEmpty()) {
        const QFileInfo directory(QFileInfo(current).absolutePath());
        if (directory.isDir()) return QDir::cleanPath(directory.absoluteFilePath());
    }
    // A ledger whose folder has gone is no place to start; the working directory is.
    const QFileInfo working(startDirectory_());
    if (working.isDir()) return QDir::cleanPath(working.absoluteFilePath());
    return QDir::cleanPath(QDir::homePath());
}

void LedgerFileDialog::fillDriveChooser() {
    driveEntries_ = drives_();
    const QSignalBlocker quiet(driveChooser_);
    driveChooser_->clear();
    for (const DriveEntry& drive : driveEntries_) {
        const auto icon = drive.home ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon;
        driveChooser_->addItem(style()->standardIcon(icon), drive.caption, drive.root);
    }
}

int LedgerFileDialog::driveIndexFor(const QString& directory) const {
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

void LedgerFileDialog::showDirectory(const QString& directory) {
    followDirectory(directory);
    const QModelIndex index = directoryModel_->index(directory);
    // chooseDirectory sees directory_ already set and does nothing more.
    directoryTree_->setCurrentIndex(index);
    directoryTree_->expand(index);
    keepCentred_ = true;
    centreCurrentDirectory();
}

void LedgerFileDialog::centreCurrentDirectory() {
    directoryTree_->scrollTo(directoryTree_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void LedgerFileDialog::followDirectory(const QString& directory) {
    directory_ = directory;
    listFiles();
    const QSignalBlocker quiet(driveChooser_);
    driveChooser_->setCurrentIndex(driveIndexFor(directory));
}

void LedgerFileDialog::listFiles(const QString& selectedName) {
    fileList_->clear();
    // Case-sensitive: "X.TLYB" would be opened as "X.TLYB.tlyb". Hidden files are listed so
    // that saving over one is asked about.
    const QStringList names =
        QDir(directory_)
            .entryList({QStringLiteral("*") + kExtension},
                       QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(icon, name, fileList_);
        if (name == selectedName) item->setSelected(true);
    }
}

void LedgerFileDialog::chooseDrive(int index) {
    if (index < 0 || index >= driveEntries_.size()) return;
    const QString root = driveEntries_[index].root;
    const QFileInfo info(root);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        messageBoxes_.tell(text(kDriveUnreadable), MessageIcon::error);
        const QSignalBlocker quiet(driveChooser_);
        driveChooser_->setCurrentIndex(driveIndexFor(directory_));
        return;
    }
    showDirectory(root);
}

void LedgerFileDialog::chooseDirectory(const QModelIndex& current) {
    const QString directory = directoryModel_->filePath(current);
    if (directory.isEmpty() || directory == directory_) return;
    followDirectory(directory);
}

bool LedgerFileDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            keepCentred_ = false;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void LedgerFileDialog::openChosenFile() {
    const QList<QListWidgetItem*> selected = fileList_->selectedItems();
    if (!selected.isEmpty()) fileNameBox_->setText(selected.first()->text());
    const std::optional<QString> name = completedName();
    if (!name) return;
    commands_.openfile(pathFor(*name));
    accept();
}

void LedgerFileDialog::saveUnderName() {
    const std::optional<QString> name = completedName();
    if (!name) return;
    // The list may be older than the directory's contents; replacing must never go unasked.
    const QList<QListWidgetItem*> selected = fileList_->selectedItems();
    listFiles(selected.isEmpty() ? QString() : selected.first()->text());
    for (int row = 0; row < fileList_->count(); ++row) {
        if (fileList_->item(row)->text() != *name) continue;
        if (!messageBoxes_.ask(text(kReplaceExisting), MessageAnswer::no)) {
            fileNameBox_->setFocus();
            return;
        }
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
    // The root directory already ends in its separator.
    const QString separator = directory_.endsWith(u'/') ? QString() : QStringLiteral("/");
    return (directory_ + separator + name).toStdString();
}

}  // namespace tallyleaf
