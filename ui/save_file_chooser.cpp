/*
 * Builds the three kinds of saved file from the shared message texts, and asks where a file goes.
 * The chooser returns the path just as the user gave it. askForSavePath then adds the kind's
 * extension and asks the replace question. Qt's dialog is told not to ask about an existing file,
 * so the program's own question is the only one the user sees.
 */
#include "ui/save_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ledger/ledger_messages.h"
#include "ui/folder_browser.h"
#include "ui/message_boxes.h"
#include "ui/ui_messages.h"
#include "ui/utf8_text.h"

namespace tallyleaf {

SaveFileKind pdfFiles() {
    return {text(messages::kPdfSaveCaption), text(messages::kPdfFileFilter),
            QStringLiteral(".pdf")};
}

SaveFileKind csvFiles() {
    return {text(messages::kCsvSaveCaption), text(messages::kCsvFileFilter),
            QStringLiteral(".csv")};
}

SaveFileKind xlsFiles() {
    return {text(messages::kXlsSaveCaption), text(messages::kXlsFileFilter),
            QStringLiteral(".xls")};
}

std::optional<QString> QtSaveFileChooser::chooseSaveFile(QWidget* parent, const SaveFileKind& kind,
                                                         const QString& suggestedPath) {
    const QString path =
        QFileDialog::getSaveFileName(parent, kind.caption, suggestedPath, kind.filter, nullptr,
                                     QFileDialog::DontConfirmOverwrite);
    // Qt's dialog returns an empty string when it is cancelled.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<std::string> askForSavePath(SaveFileChooser& chooser, MessageBoxes& messageBoxes,
                                          QWidget* parent, const SaveFileKind& kind,
                                          const std::string& ledgerPath,
                                          const QString& suggestedName) {
    const QString folder = startingDirectoryFor(ledgerPath, {QDir::currentPath()});
    const std::optional<QString> chosen =
        chooser.chooseSaveFile(parent, kind, QDir(folder).filePath(suggestedName));
    // An empty answer from any chooser, a scripted one included, counts as a cancel.
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    QString path = *chosen;
    // The check ignores case: "report" becomes "report.pdf", while "Report.PDF" is kept as it is.
    if (!path.endsWith(kind.extension, Qt::CaseInsensitive)) path += kind.extension;
    // A link counts too: the save replaces it, whatever it points at.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        if (!messageBoxes.ask(text(messages::kReplaceExisting), MessageAnswer::no))
            return std::nullopt;
    }
    return path.toStdString();
}

}  // namespace tallyleaf
