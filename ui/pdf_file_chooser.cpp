/*
 * Shows Qt's save dialog for a PDF with the program's own caption and filter, and without Qt's
 * overwrite question.
 */
#include "ui/pdf_file_chooser.h"

#include <QFileDialog>

#include "ui/ui_messages.h"

namespace tallyleaf {

std::optional<QString> QtPdfFileChooser::choosePdfFile(QWidget* parent,
                                                       const QString& suggestedPath) {
    const QString path = QFileDialog::getSaveFileName(
        parent, QString::fromUtf8(messages::kPdfSaveCaption), suggestedPath,
        QString::fromUtf8(messages::kPdfFileFilter), nullptr, QFileDialog::DontConfirmOverwrite);
    // Qt gives an empty path on cancel, which becomes nothing.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace tallyleaf
