// Driving the folder browser that both file dialogs share: its file list and its folder tree.
#pragma once

#include <QFileSystemModel>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tallyleaf::testing {

inline QStringList listedFiles(const QListWidget& list) {
    QStringList names;
    for (int row = 0; row < list.count(); ++row) names << list.item(row)->text();
    return names;
}

// The folder selected in the tree, as a path.
inline QString treeFolder(const QTreeView& tree) {
    const auto* model = qobject_cast<const QFileSystemModel*>(tree.model());
    return model->filePath(tree.currentIndex());
}

inline void chooseTreeFolder(QTreeView& tree, const QString& folder) {
    auto* model = qobject_cast<QFileSystemModel*>(tree.model());
    tree.setCurrentIndex(model->index(folder));
}

// Makes the one listed file of that name current, as a click on it does.
inline void selectListedFile(QListWidget& list, const QString& fileName) {
    const QList<QListWidgetItem*> found = list.findItems(fileName, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << fileName.toStdString();
    list.setCurrentItem(found.first());
}

}  // namespace tallyleaf::testing
