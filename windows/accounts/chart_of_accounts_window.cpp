/*
 * Runs the window that edits a chart of accounts on a WorkingChartModel copy, shown in a
 * fixed-width list beside the account fields and the window's buttons. showFor loads the copy from
 * the ledger document once, and add, change and delete then edit only that copy. The change dialog
 * is made on first use and works on the same copy, so the list follows its edits too. Commit hands
 * the copy's accounts to the ledger model and unloads, cancel unloads without touching the ledger,
 * and 戻る only hides, so the copy and its edits last until the next showFor.
 */
#include "windows/accounts/chart_of_accounts_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <string>

#include "accounts/account_checks.h"
#include "accounts/account_messages.h"
#include "ui/focus_hooks.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/whole_text_tips.h"
#include "ui/window_parts.h"
#include "windows/accounts/account_change_dialog.h"
#include "windows/accounts/working_chart_model.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// Column widths that show the texts most charts hold, so that the window fits a 1280-pixel
// screen; a longer text (a name of over ten characters, その他有価証券評価差額金, a balance of
// 100 billion yen or more, 課税仕入8%（軽減・経過措置）) shows whole in its cell's tip.
void sizeColumns(QTableView* list) {
    // Ten repeats of one wide character stand for a name of ten characters; every width is the
    // text's advance plus 16 pixels for the cell's padding.
    const QFontMetrics metrics = list->fontMetrics();
    const QString wide(1, QChar(0x3042));
    const std::array<QString, 8> longest = {QStringLiteral("コード"),
                                            wide.repeated(10),
                                            QStringLiteral("所属1"),
                                            QStringLiteral("販売費及び一般管理費"),
                                            QStringLiteral("その他資本準備金"),
                                            QStringLiteral("-99,999,999,999"),
                                            QStringLiteral("課税仕入10%（経過措置）"),
                                            QStringLiteral("事業区分")};
    // Column i gets the width of longest[i], so the eight texts must stay in the model's column
    // order: code, name, the three classes, balance, 税区分, 事業区分.
    for (int column = 0; column < static_cast<int>(longest.size()); ++column) {
        list->setColumnWidth(column, metrics.horizontalAdvance(longest[column]) + 16);
    }
}

QTableView* accountList(WorkingChartModel* model) {
    auto* list = new QTableView;
    list->setObjectName(QStringLiteral("ListView1"));
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    list->setWordWrap(false);
    // Tab leaves the list along the constructor's tab order instead of stepping from cell to cell.
    list->setTabKeyNavigation(false);
    showCutTextsWhole(list);
    list->verticalHeader()->hide();
    // Equal row heights let a list of 990 accounts show at once.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Font height plus 6 is the row height; the minimum height below uses the same figure to show
    // 20 rows.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setStretchLastSection(true);
    sizeColumns(list);
    // The width is both frame edges, the vertical scroll bar and every column, so all columns show
    // without a horizontal scroll bar; for example, a frame of 1, a bar of 15 and columns summing
    // to 900 give 917.
    int width = list->frameWidth() * 2 +
                list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    for (int column = 0; column < model->columnCount(); ++column) {
        width += list->columnWidth(column);
    }
    // A fixed width lets the window's SetFixedSize layout take it as the list's size.
    list->setFixedWidth(width);
    list->setMinimumHeight((list->fontMetrics().height() + 6) * 20);
    return list;
}

}  // namespace

// The working copy is a child of the window, so it is deleted with it.
ChartOfAccountsWindow::ChartOfAccountsWindow(LedgerModel& ledgerModel, MessageBoxes& messages,
                                             QWidget* parent)
    : QDialog(parent),
      ledgerModel_(ledgerModel),
      messages_(messages),
      workingCopy_(new WorkingChartModel(this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(text("勘定科目追加"));
    useFixedFrame(this);

    list_ = accountList(workingCopy_);
    auto* add = button("追加(&A)", "Command4");
    auto* change = button("変更(&H)", "Command3");
    auto* remove = button("削除(&D)", "Command6");
    closeButton_ = button("閉じる(&S)", "Command1");
    finishButton_ = button("完了(&E)", "Command5");
    backButton_ = button("戻る(&B)", "Command7");
    auto* cancel = button("キャンセル(&C)", "Command2");
    // Enter in any field presses 追加.
    add->setDefault(true);
    fields_ = makeAccountFields(ClassChoiceSet::chartWindow, {add, change, remove});

    auto* side = new QVBoxLayout;
    side->addWidget(fields_.frame);
    side->addStretch(1);
    auto* windowButtons = new QHBoxLayout;
    windowButtons->addStretch(1);
    for (QPushButton* b : {backButton_, finishButton_, closeButton_, cancel}) {
        windowButtons->addWidget(b);
    }
    side->addLayout(windowButtons);

    auto* row = new QHBoxLayout(this);
    row->addWidget(list_);
    row->addLayout(side);
    // The window takes the layout's size and cannot be resized.
    row->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* const order[] = {fields_.code,
                              fields_.name,
                              fields_.class1,
                              fields_.class2,
                              fields_.class3,
                              fields_.openingBalance,
                              fields_.taxCode,
                              fields_.businessType,
                              add,
                              closeButton_,
                              cancel,
                              remove,
                              list_,
                              change,
                              finishButton_,
                              backButton_};
    // Starting at 1 links each widget to the one before it: 16 widgets give 15 links.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The choosers refill when the focus leaves them, not on a pick, so that Enter (追加) adds
    // what they show.
    onFocusLeave(fields_.class1, [this] {
        // The opening balance rule is applied only when refillClass2 returns true.
        if (fields_.refillClass2()) fields_.applyOpeningBalanceRule();
    });
    onFocusLeave(fields_.class2, [this] { fields_.refillClass3(); });

    connect(add, &QPushButton::clicked, this, &ChartOfAccountsWindow::addAccount);
    connect(change, &QPushButton::clicked, this, &ChartOfAccountsWindow::changeAccount);
    connect(list_, &QTableView::doubleClicked, this, &ChartOfAccountsWindow::changeAccount);
    connect(remove, &QPushButton::clicked, this, &ChartOfAccountsWindow::deleteAccount);
    // 閉じる and 完了 both commit; the mode decides only which of them shows.
    connect(closeButton_, &QPushButton::clicked, this, &ChartOfAccountsWindow::commit);
    connect(finishButton_, &QPushButton::clicked, this, &ChartOfAccountsWindow::commit);
    connect(backButton_, &QPushButton::clicked, this, &ChartOfAccountsWindow::goBack);
    connect(cancel, &QPushButton::clicked, this, &ChartOfAccountsWindow::reject);
}

void ChartOfAccountsWindow::showFor(Mode mode) {
    // A window hidden by 戻る is still loaded, so showing it again keeps the user's edits.
    if (!loaded_) load();
    closeButton_->setVisible(mode == Mode::maintenance);
    finishButton_->setVisible(mode == Mode::wizard);
    backButton_->setVisible(mode == Mode::wizard);
    show();
    raise();
    activateWindow();
}

void ChartOfAccountsWindow::load() {
    // The tax settings are set before the load, whose model reset makes the list draw the default
    // 事業区分 from these settings.
    workingCopy_->setTaxSettings(ledgerModel_.document().company.tax);
    workingCopy_->load(ledgerModel_.document().accounts());
    list_->clearSelection();
    list_->setCurrentIndex(QModelIndex());
    list_->scrollToTop();
    fields_.code->clear();
    fields_.name->clear();
    fields_.offerClass1();
    fields_.class2->clear();
    fields_.class3->clear();
    fields_.openingBalance->setText(QStringLiteral("0"));
    fields_.openingBalance->setEnabled(true);
    fields_.showAttributes({});
    // Clears the selection and fields and puts the focus on the code box, ready for the first new
    // account.
    fields_.code->setFocus();
    loaded_ = true;
}

void ChartOfAccountsWindow::unload() {
    // The change dialog's row is gone with the working copy; its 変更 now says so.
    workingCopy_->clear();
    loaded_ = false;
}

void ChartOfAccountsWindow::addAccount() {
    const AccountRow account = fields_.inputs();
    // checkNewAccount gives a refusal text or nothing; on a refusal the inputs stay for the user
    // to correct.
    if (const auto refused = checkNewAccount(account, workingCopy_->chart())) {
        messages_.tell(*refused);
        return;
    }
    // add returns the row the account took in code order, which the list scrolls to.
    const std::size_t place = workingCopy_->add(account);
    list_->scrollTo(workingCopy_->index(static_cast<int>(place), 0));
    // Code, name, balance and the attribute choices are reset; the class choosers keep their picks
    // for the next account.
    fields_.openingBalance->setText(QStringLiteral("0"));
    fields_.code->clear();
    fields_.name->clear();
    // The codes belong to the account just added; the next follows its own defaults.
    fields_.showAttributes({});
    fields_.code->setFocus();
}

std::optional<std::size_t> ChartOfAccountsWindow::selectedPosition(const char* messageWhenNone) {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        messages_.tell(text(messageWhenNone), MessageIcon::none);
        return std::nullopt;
    }
    // Single selection makes the first selected row the only one, and the list shows the model
    // directly, so its row number is the position in the working chart.
    return static_cast<std::size_t>(rows.front().row());
}

void ChartOfAccountsWindow::changeAccount() {
    const auto position = selectedPosition(messages::kSelectAccountToChange);
    if (!position) return;
    // Made once, then reused on every change.
    if (changeDialog_ == nullptr) {
        changeDialog_ = new AccountChangeDialog(*workingCopy_, messages_, this);
    }
    // The dialog gets the row's id, not its position, so it keeps to the same account when rows
    // move.
    changeDialog_->load(workingCopy_->chart().idAt(*position));
    changeDialog_->show();
    changeDialog_->raise();
    changeDialog_->activateWindow();
}

void ChartOfAccountsWindow::deleteAccount() {
    const auto position = selectedPosition(messages::kSelectAccountToDelete);
    if (!position) return;
    const WorkingRowId row = workingCopy_->chart().idAt(*position);
    const std::string name = workingCopy_->chart()[*position].name;
    const QString shownName = QString::fromStdString(name);
    // The user confirms before the journal is checked, and anything but yes stops the delete.
    if (messages_.show(shownName + text(messages::kConfirmDeleteAccount), MessageIcon::none,
                       MessageButtons::yesNo, MessageAnswer::yes) != MessageAnswer::yes) {
        return;
    }
    // The check reads the ledger's journal, by account name, not the working copy.
    if (journalNamesAccount(ledgerModel_.document().journal(), name)) {
        messages_.tell(shownName + text(messages::kAccountUsedInJournal), MessageIcon::error);
        return;
    }
    // The position is found again from the id instead of reusing the earlier one; when positionOf
    // finds nothing, nothing is removed.
    if (const auto now = workingCopy_->chart().positionOf(row)) workingCopy_->remove(*now);
}

void ChartOfAccountsWindow::commit() {
    // The chart is replaced before unload, which clears the working copy whose accounts are passed
    // here.
    ledgerModel_.replaceChart(workingCopy_->chart().accounts());
    unload();
    // accept closes the window before committed is emitted, so listeners see it closed.
    accept();
    emit committed();
}

void ChartOfAccountsWindow::reject() {
    // Escape and the close box also reach here; unload drops the copy, so the next showFor reloads
    // from the ledger.
    unload();
    QDialog::reject();
    emit cancelled();
}

void ChartOfAccountsWindow::goBack() {
    // loaded_ stays true, so the working copy and its edits survive until showFor brings the
    // window back.
    hide();
    emit backRequested();
}

}  // namespace tallyleaf
