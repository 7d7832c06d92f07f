/*
 * Shows Qt's open dialog with the kind's title and filter, starting at the given path.
 */
#include "ui/open_file_chooser.h"

#include <QFileDialog>

namespace tallyleaf {

std::optional<QString> QtOpenFileChooser::chooseOpenFile(QWidget* parent, const OpenFileKind& kind,
                                                         const QString& startPath) {
    const QString path = QFileDialog::getOpenFileName(parent, kind.caption, startPath, kind.filter);
    // Qt gives an empty path when the user cancels.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace tallyleaf
