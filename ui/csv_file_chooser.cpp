/*
 * Wraps QFileDialog's save dialog, treating the empty path it returns as a cancel and leaving
 * overwrite questions to the caller through DontConfirmOverwrite.
 */
#include "ui/csv_file_chooser.h"

#include <QFileDialog>

#include "ui/ui_messages.h"

namespace tallyleaf {

std::optional<QString> QtCsvFileChooser::chooseCsvFile(QWidget* parent,
                                                       const QString& suggestedPath) {
    const QString path = QFileDialog::getSaveFileName(
        parent, QString::fromUtf8(messages::kCsvSaveCaption), suggestedPath,
        QString::fromUtf8(messages::kCsvFileFilter), nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace tallyleaf
