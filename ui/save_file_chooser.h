// Asking the user where to save a file: a PDF, a workbook or a CSV file. Windows never open
// QFileDialog themselves for it, so that tests can answer for the user.
#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace tallyleaf {

class MessageBoxes;

// What kind of file the dialog saves: its title, its filter and the extension a name gets when
// it has none.
struct SaveFileKind {
    QString caption;
    QString filter;
    QString extension;  // with its dot: ".csv"
};

// The kinds the program saves, each with its dialog's title and filter.
SaveFileKind pdfFiles();
SaveFileKind csvFiles();
SaveFileKind xlsFiles();

class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;

    // The path the user gave, as given, or nothing when the dialog was cancelled. The dialog
    // starts at `suggestedPath` (a folder and a file name).
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const SaveFileKind& kind,
                                                  const QString& suggestedPath) = 0;
};

// Qt's save dialog. It asks no question about a file already there: the caller does, in the
// program's own words.
class QtSaveFileChooser final : public SaveFileChooser {
public:
    std::optional<QString> chooseSaveFile(QWidget* parent, const SaveFileKind& kind,
                                          const QString& suggestedPath) override;
};

// Where the file goes: the dialog, starting in the ledger file's folder (`ledgerPath`, the
// working directory without one) at `suggestedName`, the extension added to a name without it,
// then the replace question when a file of that name is there. Nothing when the user cancels
// either.
std::optional<std::string> askForSavePath(SaveFileChooser& chooser, MessageBoxes& messageBoxes,
                                          QWidget* parent, const SaveFileKind& kind,
                                          const std::string& ledgerPath,
                                          const QString& suggestedName);

}  // namespace tallyleaf
