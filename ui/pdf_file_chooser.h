// Asking the user where to save a PDF. Windows never open QFileDialog themselves for it, so that
// tests can answer for the user.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tallyleaf {

class PdfFileChooser {
public:
    virtual ~PdfFileChooser() = default;

    // The path the user gave, as given, or nothing when the dialog was cancelled. The dialog
    // starts at `suggestedPath` (a folder and a file name).
    virtual std::optional<QString> choosePdfFile(QWidget* parent, const QString& suggestedPath) = 0;
};

// Qt's save dialog. It asks no question about a file already there: the caller does, in the
// program's own words.
class QtPdfFileChooser final : public PdfFileChooser {
public:
    std::optional<QString> choosePdfFile(QWidget* parent, const QString& suggestedPath) override;
};

}  // namespace tallyleaf
