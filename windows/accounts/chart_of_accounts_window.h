// Form2 "勘定科目追加": edits a working copy of the chart and replaces the document's chart only
// when the user commits (閉じる or 完了). Modeless; the main window and the wizard open it.
#pragma once

#include <QDialog>

#include <cstddef>
#include <optional>

#include "windows/accounts/account_fields.h"

class QPushButton;
class QTableView;

namespace tallyleaf {

class AccountChangeDialog;
class MessageBoxes;
class WorkingChartModel;
class LedgerModel;

class ChartOfAccountsWindow final : public QDialog {
    Q_OBJECT

public:
    enum class Mode { maintenance, wizard };

    ChartOfAccountsWindow(LedgerModel& ledgerModel, MessageBoxes& messages,
                          QWidget* parent = nullptr);

    // Loads the working copy from the chart unless it is loaded already, then shows and raises
    // the window. maintenance: 閉じる shown, 完了 and 戻る hidden; wizard: the reverse.
    void showFor(Mode mode);

    // Whether a working copy is held (from showFor until commit or cancel).
    bool isLoaded() const { return loaded_; }

signals:
    // 戻る: the window has hidden itself and keeps its working copy.
    void backRequested();
    // 閉じる or 完了: the chart has been replaced and the window closed.
    void committed();
    // キャンセル, Escape or the close box: the window closed, the chart unchanged.
    void cancelled();

public slots:
    void reject() override;

private:
    void load();
    void unload();
    void addAccount();
    void changeAccount();
    void deleteAccount();
    void commit();
    void goBack();
    // The list's selected row; nullopt (after telling the user) when none is selected.
    std::optional<std::size_t> selectedPosition(const char* messageWhenNone);

    LedgerModel& ledgerModel_;
    MessageBoxes& messages_;
    WorkingChartModel* workingCopy_;
    QTableView* list_;
    AccountFields fields_;
    QPushButton* closeButton_;
    QPushButton* finishButton_;
    QPushButton* backButton_;
    AccountChangeDialog* changeDialog_ = nullptr;
    bool loaded_ = false;
};

}  // namespace tallyleaf
