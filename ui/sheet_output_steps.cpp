#include "ui/sheet_output_steps.h"

#include <QDir>
#include <QFileInfo>

#include "ledger/ledger_messages.h"
#include "spreadsheet/spreadsheet_error.h"
#include "ui/busy_cursor.h"
#include "ui/folder_browser.h"
#include "ui/message_boxes.h"
#include "ui/pdf_file_chooser.h"
#include "ui/printer_chooser.h"

namespace tallyleaf {

std::optional<std::string> askForPrinter(const SheetOutputServices& services, QWidget* parent) {
    const std::optional<QString> printer = services.printers->choosePrinter(parent);
    if (!printer) return std::nullopt;
    return printer->toStdString();
}

std::optional<std::string> askForPdfPath(const SheetOutputServices& services,
                                         MessageBoxes& messageBoxes, QWidget* parent,
                                         const std::string& ledgerPath,
                                         const QString& suggestedName) {
    const QString folder = startingDirectoryFor(ledgerPath, {QDir::currentPath()});
    const std::optional<QString> chosen =
        services.pdfFiles->choosePdfFile(parent, QDir(folder).filePath(suggestedName));
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    QString path = *chosen;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    // A link counts too: the save replaces it, whatever it points at.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        if (!messageBoxes.ask(QString::fromUtf8(messages::kReplaceExisting), MessageAnswer::no))
            return std::nullopt;
    }
    return path.toStdString();
}

bool runOneSheet(const SheetOutputServices& services, MessageBoxes& messageBoxes,
                 const std::function<SheetFill(const std::string& templateDirectory)>& makeFill,
                 const SheetDestination& destination) {
    try {
        BusyCursor busy;
        runSheetOutput(services.startSpreadsheet, makeFill(services.templateDirectory()),
                       destination);
    } catch (const SpreadsheetError& error) {
        messageBoxes.tell(noticeFor(error));
        return false;
    }
    return true;
}

}  // namespace tallyleaf
