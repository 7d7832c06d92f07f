// Asking the user where to save a CSV file. Windows never open QFileDialog themselves for it, so
// that tests can answer for the user.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tallyleaf {

class CsvFileChooser {
public:
    virtual ~CsvFileChooser() = default;

    // The path the user gave, as given, or nothing when the dialog was cancelled. The dialog
    // starts at `suggestedPath` (a folder and a file name).
    virtual std::optional<QString> chooseCsvFile(QWidget* parent, const QString& suggestedPath) = 0;
};

// Qt's save dialog. It asks no question about a file already there: the caller does, in the
// program's own words.
class QtCsvFileChooser final : public CsvFileChooser {
public:
    std::optional<QString> chooseCsvFile(QWidget* parent, const QString& suggestedPath) override;
};

}  // namespace tallyleaf
