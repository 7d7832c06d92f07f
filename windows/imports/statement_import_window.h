// The window "明細の取り込み": a bank or card statement read into a preview of the rows it would
// book, each line's counter account proposed by the rules and by what the books learned, the
// user's corrections and the rules they make kept beside the ledger (NAME.tlyb.rules), then the
// chosen lines booked as one undo step and the statement's 残高 set beside the books'. Modeless.
#pragma once

#include <QDialog>

#include <map>
#include <optional>
#include <string>

#include "bankimport/import_preview.h"
#include "bankimport/import_settings.h"
#include "bankimport/statement.h"
#include "ledger/notice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableView;
class QTimer;

namespace tallyleaf {

class ImportPreviewModel;
class LayoutMappingDialog;
class LedgerModel;
class MessageBoxes;
class OpenFileChooser;
struct Services;

class StatementImportWindow final : public QDialog {
    Q_OBJECT

public:
    StatementImportWindow(LedgerModel& ledgerModel, const Services& services,
                          QWidget* parent = nullptr);
    ~StatementImportWindow() override;

    // What the menu item 明細の取り込み does: shows the window, or brings it forward.
    void present();

    // 参照...: the open dialog, then the chosen file read.
    void chooseFile();
    // Reads the file named in 明細ファイル: a preview, the mapping dialog for a layout no one
    // knows, or the reason it cannot be read.
    void readStatementFile();
    // ルールにする: the selected line's correction appended to the rules, which then propose
    // again for the lines the user left alone.
    void makeRule();
    // 取り込む: the checked lines booked as one undo step, then the preview read again and the
    // statement's closing 残高 compared with the books'.
    void importLines();

    const bankimport::ImportSettings& settings() const { return settings_; }
    const bankimport::ImportPreview& preview() const;
    ImportPreviewModel& previewModel() { return *model_; }
    LayoutMappingDialog& mappingDialog() { return *mappingDialog_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void fillAccountChoosers();
    // Settings of the ledger's rules file; a new ledger's are kept in memory.
    void loadSettings();
    void storeSettings();
    // Kept beside the ledger once it has a file of its own, as its change history is.
    void carrySettingsToNewName();
    void layoutMapped(const bankimport::StatementLayout& layout);
    void suspenseChosen();

    // The statement read against the books again; the lines the user corrected keep it.
    void refreshPreview();
    // Remembers the lines the user corrected or checked otherwise, by identity, so that an
    // import undone or a rule made leaves them as the user had them.
    void noteCorrections();
    void refreshWhenShown();
    void showPreviewState();
    void showBalanceComparison(const std::optional<bankimport::BalanceComparison>& comparison);

    LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    OpenFileChooser* openFiles_ = nullptr;

    bankimport::ImportSettings settings_;
    // The ledger whose rules file the settings are; empty for a new ledger.
    std::string settingsLedgerPath_;
    // A rules file that did not read is never written over.
    bool rulesFileUnreadable_ = false;
    // Why the rules file did not read, told once the window is shown.
    std::optional<Notice> rulesNotice_;
    std::optional<bankimport::Statement> statement_;
    std::map<std::string, bankimport::PreviewLine> corrections_;
    bool importing_ = false;
    // Sized once, when first shown; the user's size is kept after.
    bool placed_ = false;
    bool stale_ = false;

    QLineEdit* fileBox_ = nullptr;
    QComboBox* accountChooser_ = nullptr;
    QLabel* layoutValue_ = nullptr;
    QLabel* breaks_ = nullptr;
    QLabel* counts_ = nullptr;
    QTableView* previewTable_ = nullptr;
    ImportPreviewModel* model_ = nullptr;
    QWidget* balanceComparison_ = nullptr;
    QLabel* balanceDate_ = nullptr;
    QLabel* statementBalance_ = nullptr;
    QLabel* booksBalance_ = nullptr;
    QLabel* balanceDifference_ = nullptr;
    QComboBox* suspenseOutChooser_ = nullptr;
    QComboBox* suspenseInChooser_ = nullptr;
    QPushButton* ruleButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    LayoutMappingDialog* mappingDialog_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
};

}  // namespace tallyleaf
