// Asking the user which file to open when it is no ledger: a bank or card statement. Windows
// never open QFileDialog themselves for it, so that tests can answer for the user.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tallyleaf {

// What the dialog opens: its title and its filter ("明細ファイル (*.csv);;すべてのファイル (*)").
struct OpenFileKind {
    QString caption;
    QString filter;
};

class OpenFileChooser {
public:
    virtual ~OpenFileChooser() = default;

    // The path of the file the user chose, or nothing when the dialog was cancelled. The dialog
    // starts at `startPath` (a folder, or a file in it).
    virtual std::optional<QString> chooseOpenFile(QWidget* parent, const OpenFileKind& kind,
                                                  const QString& startPath) = 0;
};

// Qt's open dialog.
class QtOpenFileChooser final : public OpenFileChooser {
public:
    std::optional<QString> chooseOpenFile(QWidget* parent, const OpenFileKind& kind,
                                          const QString& startPath) override;
};

}  // namespace tallyleaf
