/*
 * Builds the main ledger window and ties it to the shared LedgerModel and LedgerFileCommands. The
 * constructor lays out four frames (company, journal entry, balance inquiry and journal list) and
 * hands the entry and inquiry widgets to JournalEntryController and BalanceInquiryController,
 * which carry their behavior. After that, the window itself only refreshes its labels, pick lists,
 * path line and title when the model signals a change. Menu actions are lambdas that look up their
 * target windows when chosen, so the menus can exist before buildOtherWindows creates those
 * windows.
 */
#include "workspace/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <utility>

#include "generalledger/general_ledger_messages.h"
#include "ledger/ledger_messages.h"
#include "ui/cp932_inputs.h"
#include "ui/text_box_undo_keys.h"
#include "ui/undo_messages.h"
#include "ui/window_parts.h"
#include "windows/accounts/chart_of_accounts_window.h"
#include "windows/files/ledger_file_dialog.h"
#include "windows/files/spreadsheet_file_dialog.h"
#include "windows/imports/statement_import_window.h"
#include "windows/reports/balance_sheet_window.h"
#include "windows/reports/consumption_tax_window.h"
#include "windows/reports/income_statement_window.h"
#include "windows/reports/journal_print_window.h"
#include "windows/reports/ledger_window.h"
#include "windows/reports/report_outputs.h"
#include "windows/reports/report_settings_dialog.h"
#include "windows/reports/trial_balance_window.h"
#include "workspace/about_box.h"
#include "workspace/balance_inquiry_controller.h"
#include "workspace/change_history_window.h"
#include "workspace/company_info_window.h"
#include "workspace/entry_boxes.h"
#include "workspace/journal_columns.h"
#include "workspace/journal_entry_controller.h"
#include "workspace/journal_search_window.h"
#include "workspace/journal_table_model.h"
#include "workspace/ledger_status_bar.h"
#include "workspace/new_ledger_wizard.h"
#include "workspace/recent_ledgers_menu.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// Shown beside both the entry date box and the inquiry date box.
constexpr const char* kDateHint = "例：2004/01/10";
// Width in characters passed to each of the three account choosers: debit, credit and inquiry.
constexpr int kChooserCharacters = 10;

// Callers choose only the horizontal alignment, because vertical centering is always added. The
// amount boxes pass Qt::AlignRight and the description box keeps the left default. QLineEdit's
// length cap is set to maxBytes.
QLineEdit* lineBox(const char* objectName, std::size_t maxBytes,
                   Qt::Alignment alignment = Qt::AlignLeft) {
    auto* box = named<QLineEdit>(objectName);
    box->setMaxLength(static_cast<int>(maxBytes));
    box->setAlignment(alignment | Qt::AlignVCenter);
    return box;
}

// Read-only display for a company field: a sunken panel whose text the mouse can select and copy
// but not edit.
QLabel* valueLabel(const char* objectName) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The caption goes through text() while the object name stays Latin-1. Pass an empty QKeySequence
// for no shortcut. Undo and redo pass enabled false, and buildEditMenu later sets their real state
// from the stack.
QAction* menuItem(QMenu* menu, const char* objectName, const char* captionText,
                  const QKeySequence& shortcut, bool enabled) {
    QAction* action = menu->addAction(text(captionText));
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

// Names the separator's action too, so every item of a menu, separators included, carries an
// object name.
void separator(QMenu* menu, const char* objectName) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(objectName));
}

QMenu* menu(QMenuBar* bar, const char* objectName, const char* captionText) {
    QMenu* added = bar->addMenu(text(captionText));
    added->setObjectName(QString::fromLatin1(objectName));
    return added;
}

// Qt maps CTRL to the Command key on macOS, so these shortcuts follow each platform's usual
// modifier.
QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

}  // namespace

MainWindow::MainWindow(LedgerModel& ledgerModel, LedgerFileCommands& commands,
                       const Services& services, QWidget* parent)
    : QMainWindow(parent), ledgerModel_(ledgerModel), commands_(commands), services_(services) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tallyleaf"));

    // The dialog only picks a path; the actual opening and saving go through commands_ by way of
    // these two signals.
    fileDialog_ = new LedgerFileDialog(ledgerModel_, services_.messageBoxes,
                                       services_.recentLedgers, {}, this);
    connect(fileDialog_, &LedgerFileDialog::openRequested, this,
            [this](const std::string& path) { commands_.openLedger(path); });
    connect(fileDialog_, &LedgerFileDialog::saveRequested, this,
            [this](const std::string& path) { commands_.saveLedger(path); });

    buildMenus();
    // Must follow buildMenus: it puts overwriteSaveAction_ and openAction_, which buildMenus
    // creates, on the toolbar.
    buildToolBar();

    auto* left = new QVBoxLayout;
    left->addWidget(buildCompanyFrame());
    left->addWidget(buildEntryFrame());
    left->addWidget(buildInquiryFrame());
    left->addStretch(1);

    // The left column keeps its natural width (stretch 0), while the journal list takes all the
    // width the window gains.
    auto* halves = new QHBoxLayout;
    halves->addLayout(left, 0);
    halves->addWidget(buildJournalFrame(), 1);

    currentPathLine_ = new QLineEdit;
    currentPathLine_->setObjectName(QStringLiteral("currentPathLine"));
    currentPathLine_->setReadOnly(true);
    // ClickFocus keeps the path line out of the Tab chain, while a click can still focus it to
    // select and copy the path.
    currentPathLine_->setFocusPolicy(Qt::ClickFocus);
    currentPathLine_->setAccessibleName(QStringLiteral("currentPath"));

    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("centralArea"));
    auto* column = new QVBoxLayout(central);
    column->addLayout(halves, 1);
    column->addWidget(currentPathLine_);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    new LedgerStatusBar(statusBar(), ledgerModel_, services_.clock);

    // Runs only after all four frames exist, since it chains widgets from several of them.
    orderTabs();

    connect(&ledgerModel_, &LedgerModel::companyChanged, this, &MainWindow::showCompany);
    connect(&ledgerModel_, &LedgerModel::chartReplaced, this, &MainWindow::rebuildPickLists);
    connect(&ledgerModel_, &LedgerModel::currentPathChanged, this, &MainWindow::showCurrentPath);
    connect(&ledgerModel_, &LedgerModel::fileStateChanged, this, &MainWindow::showFileState);
    // Queued: the file dialog may be the one asking, from inside its own signal.
    commands_.setAskForName([this] {
        QMetaObject::invokeMethod(
            this, [this] { fileDialog_->showFor(LedgerFileDialog::Mode::saveAs); },
            Qt::QueuedConnection);
    });
    // Each model signal above has one refresher. Running them once here makes the window show a
    // model that was already loaded before the window was built.
    showCompany();
    rebuildPickLists();
    showCurrentPath();
    showFileState();

    // Given now, the focus lands in the date box as soon as the window is first activated.
    entryDateBox_->setFocus();
    // Sizing starts from minimumSizeHint, so this runs after the whole layout is in place.
    placeOnScreen();

    // Made after the entry frame has supplied its widgets and before buildOtherWindows, which
    // connects journal search rows to openCorrection; a connect to a null receiver would not be
    // made.
    entryController_ =
        new JournalEntryController(*this,
                                   {{entryDateBox_, debitAccountChooser_, debitAmountBox_,
                                     creditAccountChooser_, creditAmountBox_, descriptionBox_,
                                     partyChooser_, registrationNumberBox_, taxCodeChooser_},
                                    addEntryButton_,
                                    editEntryButton_,
                                    journalList_},
                                   ledgerModel_, services_.messageBoxes);
    buildOtherWindows();
}

// Every window gets this as its Qt parent, so each one is deleted together with the main window.
void MainWindow::buildOtherWindows() {
    MessageBoxes& boxes = services_.messageBoxes;
    companyWindow_ = new CompanyInfoWindow(ledgerModel_, this);
    chartWindow_ = new ChartOfAccountsWindow(ledgerModel_, boxes, this);
    // The wizard's three hooks: clear the ledger and the last balance result, open the file dialog
    // in open mode, and settle unsaved changes.
    const NewLedgerWizard::Actions wizardActions{
        [this] {
            ledgerModel_.clear();
            inquiry_->clearResults();
        },
        [this] { fileDialog_->showFor(LedgerFileDialog::Mode::open); },
        [this](bool& asked) {
            // asked tells the wizard whether the user was asked at all, and only noChanges leaves
            // it false. The return is false only for stay; for example, stay gives asked true and
            // a return of false, so the wizard does not go on.
            const auto settled =
                commands_.settleUnsavedChanges(LedgerFileCommands::Before::startingNew);
            asked = settled != LedgerFileCommands::Settled::noChanges;
            return settled != LedgerFileCommands::Settled::stay;
        }};
    wizard_ = new NewLedgerWizard(ledgerModel_, boxes, *companyWindow_, *chartWindow_,
                                  wizardActions, this);
    aboutBox_ = new AboutBox(boxes, services_.launcher, this);
    // The five report windows are created once and passed by reference. ReportSettingsDialog and
    // ReportOutputs both drive these same instances.
    const ReportWindows reportWindows{*new LedgerWindow(this), *new IncomeStatementWindow(this),
                                      *new BalanceSheetWindow(this), *new TrialBalanceWindow(this),
                                      *new ConsumptionTaxWindow(this)};
    reportSettings_ =
        new ReportSettingsDialog(ledgerModel_, boxes, services_.clock, reportWindows, this);
    journalPrintWindow_ = new JournalPrintWindow(ledgerModel_, boxes, services_.sheetOutputs, this);
    spreadsheetFileDialog_ = new SpreadsheetFileDialog(ledgerModel_, boxes, {}, {}, this);
    // 仕訳検索: a found row opens in 仕訳訂正 as a line of the journal list does.
    journalSearchWindow_ =
        new JournalSearchWindow(ledgerModel_, boxes, services_.sheetOutputs, this);
    connect(journalSearchWindow_, &JournalSearchWindow::rowChosen, entryController_,
            &JournalEntryController::openCorrection);
    // 修正履歴 and the time each change is stamped with.
    ledgerModel_.setClock(&services_.clock);
    changeHistoryWindow_ =
        new ChangeHistoryWindow(ledgerModel_, boxes, services_.sheetOutputs, this);
    // A failed history write shows an error box with the file's path appended to the message text.
    connect(&ledgerModel_, &LedgerModel::changeHistoryNotWritten, this,
            [this](const QString& path) {
                services_.messageBoxes.tell(text(messages::kHistoryNotWritten) + path,
                                            MessageIcon::error);
            });
    companyWindow_->setMessageBoxes(&boxes);
    statementImportWindow_ = new StatementImportWindow(ledgerModel_, services_, this);
    // Built last because it needs the report windows, the settings dialog and the spreadsheet
    // dialog made above.
    reportOutputs_ =
        new ReportOutputs(ledgerModel_, boxes, services_.clock, services_.sheetOutputs,
                          {reportWindows, *reportSettings_, *spreadsheetFileDialog_}, this);
}

// Only an explicit yes prints. No is passed as the default answer, and any other answer leaves the
// ledger unprinted.
void MainWindow::printWholeLedger() {
    const MessageAnswer answer =
        services_.messageBoxes.show(text(messages::kConfirmWholeLedgerPrinting),
                                    MessageIcon::warning, MessageButtons::yesNo, MessageAnswer::no);
    if (answer == MessageAnswer::yes) reportOutputs_->printWholeLedger();
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = menu(bar, "file", "ファイル(&F)");
    QAction* newLedger = menuItem(file, "new", "新規作成", ctrl(Qt::Key_N), true);
    openAction_ = menuItem(file, "open", "ファイルを開く", ctrl(Qt::Key_O), true);
    // 最近使ったファイル: the commands note each ledger opened or saved.
    commands_.setRecentLedgers(&services_.recentLedgers);
    file->addMenu(new RecentLedgersMenu(services_.recentLedgers, commands_, file));
    separator(file, "kugiri0");
    overwriteSaveAction_ = menuItem(file, "uwagaki", "上書き保存", ctrl(Qt::Key_S), true);
    QAction* saveAs = menuItem(file, "namehozon", "名前をつけて保存", ctrl(Qt::Key_A), true);
    separator(file, "kugiriImport");
    QAction* statementImport =
        menuItem(file, "meisaitorikomi", "明細の取り込み(&I)...", QKeySequence(), true);
    // Built before the window it opens: looked up when chosen.
    connect(statementImport, &QAction::triggered, this,
            [this] { statementImportWindow_->present(); });
    separator(file, "kugiri1");
    // Wired below to QWidget::close, so 終了 sends a close event and passes through closeGuard_ just
    // as the window's close box does.
    QAction* end = menuItem(file, "end", "終了", ctrl(Qt::Key_X), true);

    buildEditMenu(bar);

    QMenu* reports = menu(bar, "insatsu", "表示・印刷・Excel保存(&P)");
    QAction* reportSettings =
        menuItem(reports, "hyouji", "表示・印刷・Excel保存", ctrl(Qt::Key_P), true);
    QAction* journalPrint =
        menuItem(reports, "siwakeprint", "仕訳帳の印刷・保存", ctrl(Qt::Key_M), true);
    QAction* ledgerWorkbook =
        menuItem(reports, "sokanjouexcel", "総勘定元帳をExcel形式で保存", ctrl(Qt::Key_E), true);
    QAction* ledgerPdf =
        menuItem(reports, "sokanjoupdf", "総勘定元帳をPDF形式で保存", QKeySequence(), true);
    separator(reports, "kugiri3");
    QAction* wholeLedger =
        menuItem(reports, "allinsatsu", "全科目を全ページ印刷", QKeySequence(), true);
    // 修正履歴: every change ever made to the books.
    separator(reports, "kugiriRireki");
    QAction* changeHistory = menuItem(reports, "rireki", "修正履歴", QKeySequence(), true);
    connect(changeHistory, &QAction::triggered, this, [this] { changeHistoryWindow_->present(); });

    QMenu* settings = menu(bar, "option", "設定(&O)");
    QAction* company = menuItem(settings, "kiso", "基礎情報設定", ctrl(Qt::Key_B), true);
    QAction* chart = menuItem(settings, "kamoku", "勘定科目設定", ctrl(Qt::Key_K), true);

    QMenu* help = menu(bar, "help", "ヘルプ(&H)");
    QAction* about = menuItem(help, "varsion", "バージョン情報", ctrl(Qt::Key_V), true);

    // overwriteSave may fall back to the save-as dialog when the ledger has no path yet.
    connect(overwriteSaveAction_, &QAction::triggered, this, &MainWindow::overwriteSave);
    connect(saveAs, &QAction::triggered, this,
            [this] { fileDialog_->showFor(LedgerFileDialog::Mode::saveAs); });
    connect(openAction_, &QAction::triggered, this,
            [this] { fileDialog_->showFor(LedgerFileDialog::Mode::open); });
    connect(end, &QAction::triggered, this, &QWidget::close);
    connect(newLedger, &QAction::triggered, this, [this] { wizard_->start(); });
    connect(company, &QAction::triggered, this,
            [this] { companyWindow_->showFor(CompanyInfoWindow::Mode::change); });
    connect(chart, &QAction::triggered, this,
            [this] { chartWindow_->showFor(ChartOfAccountsWindow::Mode::maintenance); });
    connect(about, &QAction::triggered, this, [this] { aboutBox_->present(); });
    connect(reportSettings, &QAction::triggered, this, [this] { reportSettings_->showSettings(); });
    connect(journalPrint, &QAction::triggered, this, [this] { journalPrintWindow_->present(); });
    connect(ledgerWorkbook, &QAction::triggered, this,
            [this] { reportOutputs_->exportLedgerWorkbook(); });
    connect(ledgerPdf, &QAction::triggered, this,
            [this] { reportOutputs_->exportLedgerWorkbookPdf(); });
    connect(wholeLedger, &QAction::triggered, this, &MainWindow::printWholeLedger);
}

void MainWindow::buildEditMenu(QMenuBar* bar) {
    QMenu* edit = menu(bar, "edit", messages::kEditMenu);
    // Both start disabled; the calls to followUndo and followRedo at the end of this method set
    // their real text and state.
    QAction* undo = menuItem(edit, "undo", messages::kUndo, ctrl(Qt::Key_Z), false);
    QAction* redo = menuItem(edit, "redo", messages::kRedo, ctrl(Qt::Key_Y), false);
    separator(edit, "kugiriSearch");
    QAction* search = menuItem(edit, "siwakekensaku", "仕訳検索", ctrl(Qt::Key_F), true);
    // Built before the window it opens: looked up when chosen.
    connect(search, &QAction::triggered, this, [this] { journalSearchWindow_->present(); });

    QUndoStack& stack = ledgerModel_.undoStack();
    // "元に戻す: 仕訳の追加 2004/01/16 消耗品費", or the plain caption when there is no step.
    const auto follow = [](QAction* action, const char* caption, bool can, const QString& step) {
        QString shown = text(caption);
        if (can) {
            // An account name may hold "&", which a menu would take for a mnemonic.
            shown += text(messages::kStepSeparator) + QString(step).replace('&', "&&");
        }
        // When can is false, only the plain caption is shown, so a disabled item never names a
        // step that is no longer there.
        action->setText(shown);
        action->setEnabled(can);
    };
    // [=] copies the undo and redo action pointers and follow into the lambda. stack is captured
    // by reference, because QUndoStack is a QObject and cannot be copied.
    const auto followUndo = [=, &stack] {
        follow(undo, messages::kUndo, stack.canUndo(), stack.undoText());
    };
    const auto followRedo = [=, &stack] {
        follow(redo, messages::kRedo, stack.canRedo(), stack.redoText());
    };
    // Every push, undo, redo and clear moves the index.
    connect(&stack, &QUndoStack::indexChanged, undo, followUndo);
    connect(&stack, &QUndoStack::indexChanged, redo, followRedo);
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    // indexChanged fires only when the stack moves, so these two calls set the texts for the stack
    // as it is right now.
    followUndo();
    followRedo();
    // In a text box the keys undo and redo the typing instead.
    new TextBoxUndoKeys(*this, *undo, *redo);
}

void MainWindow::buildToolBar() {
    // The icons are set on the shared actions, so the same icons serve both the menu items and the
    // toolbar buttons.
    overwriteSaveAction_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    openAction_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    overwriteSaveAction_->setToolTip(overwriteSaveAction_->text());
    openAction_->setToolTip(openAction_->text());

    QToolBar* bar = addToolBar(text("ツールバー"));
    bar->setObjectName(QStringLiteral("mainToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The toolbar buttons are the menu items themselves, so they can never disagree.
    bar->addAction(overwriteSaveAction_);
    bar->addAction(openAction_);
    // widgetForAction returns null for an action that is not on the bar, so the buttons can only
    // be named after addAction.
    bar->widgetForAction(overwriteSaveAction_)
        ->setObjectName(QStringLiteral("overwriteSaveButton"));
    bar->widgetForAction(openAction_)->setObjectName(QStringLiteral("openFileButton"));
}

QWidget* MainWindow::buildCompanyFrame() {
    auto* frame = new QGroupBox(text("基礎情報"));
    frame->setObjectName(QStringLiteral("companyFrame"));

    fiscalYearValue_ = valueLabel("fiscalYearValue");
    companyNameValue_ = valueLabel("companyNameValue");
    closingPeriodValue_ = valueLabel("closingPeriodValue");

    auto* form = new QFormLayout(frame);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Each caption is given the field it labels. The three value labels are filled later by
    // showCompany.
    form->addRow(caption("年度", "fiscalYearLabel", fiscalYearValue_), fiscalYearValue_);
    form->addRow(caption("会社名", "companyNameLabel", companyNameValue_), companyNameValue_);
    form->addRow(caption("決算期", "closingPeriodLabel", closingPeriodValue_), closingPeriodValue_);
    return frame;
}

QWidget* MainWindow::buildEntryFrame() {
    auto* frame = new QGroupBox(text("仕訳入力"));
    frame->setObjectName(QStringLiteral("entryFrame"));

    entryDateBox_ = dateBox("entryDateBox");
    debitAccountChooser_ = accountChooser("debitAccountChooser", kChooserCharacters);
    debitAmountBox_ = lineBox("debitAmountBox", kAmountBytes, Qt::AlignRight);
    creditAccountChooser_ = accountChooser("creditAccountChooser", kChooserCharacters);
    creditAmountBox_ = lineBox("creditAmountBox", kAmountBytes, Qt::AlignRight);
    descriptionBox_ = lineBox("descriptionBox", kDescriptionBytes);
    partyChooser_ = partyChooser("partyChooser");
    registrationNumberBox_ = registrationNumberBox("registrationNumberBox");
    taxCodeChooser_ = taxCodeChooser("taxCodeChooser");
    // Entry and correction are wired up by JournalEntryController.
    addEntryButton_ = button("追加(&A)", "addEntryButton");
    editEntryButton_ = button("選択項目編集(&C)", "editEntryButton");

    // Four columns (caption, field, caption, field). The date, description and tax-code rows span
    // columns 1 to 3, and the button row spans all four.
    auto* grid = new QGridLayout(frame);
    grid->addWidget(caption("日付", "entryDateLabel", entryDateBox_), 0, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(entryDateBox_);
    dateRow->addWidget(hint(kDateHint, "entryDateHint"));
    dateRow->addStretch(1);
    grid->addLayout(dateRow, 0, 1, 1, 3);

    grid->addWidget(caption("借方", "debitAccountLabel", debitAccountChooser_), 1, 0);
    grid->addWidget(debitAccountChooser_, 1, 1);
    grid->addWidget(caption("借方金額", "debitAmountLabel", debitAmountBox_), 1, 2);
    grid->addWidget(debitAmountBox_, 1, 3);

    grid->addWidget(caption("貸方", "creditAccountLabel", creditAccountChooser_), 2, 0);
    grid->addWidget(creditAccountChooser_, 2, 1);
    grid->addWidget(caption("貸方金額", "creditAmountLabel", creditAmountBox_), 2, 2);
    grid->addWidget(creditAmountBox_, 2, 3);

    grid->addWidget(caption("適用", "descriptionLabel", descriptionBox_), 3, 0);
    grid->addWidget(descriptionBox_, 3, 1, 1, 3);

    grid->addWidget(caption("取引先(&T)", "partyLabel", partyChooser_), 4, 0);
    grid->addWidget(partyChooser_, 4, 1);
    grid->addWidget(caption("登録番号(&R)", "registrationNumberLabel", registrationNumberBox_), 4,
                    2);
    grid->addWidget(registrationNumberBox_, 4, 3);
    grid->addWidget(caption("税区分(&Z)", "taxCodeLabel", taxCodeChooser_), 5, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(taxCodeChooser_);
    codeRow->addStretch(1);
    grid->addLayout(codeRow, 5, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addEntryButton_);
    buttons->addWidget(editEntryButton_);
    grid->addLayout(buttons, 6, 0, 1, 4);

    // Columns 1 and 3 stretch equally, so the account choosers and amount boxes widen together
    // while the captions keep their width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

QWidget* MainWindow::buildInquiryFrame() {
    auto* frame = new QGroupBox(text("総勘定元帳残高表示"));
    frame->setObjectName(QStringLiteral("inquiryFrame"));

    inquiryAccountChooser_ = accountChooser("inquiryAccountChooser", kChooserCharacters);
    inquiryDateBox_ = dateBox("inquiryDateBox");
    showBalanceButton_ = button("表示(&H)", "showBalanceButton");

    auto* grid = new QGridLayout(frame);
    grid->addWidget(caption("勘定科目", "inquiryAccountLabel", inquiryAccountChooser_), 0, 0);
    grid->addWidget(inquiryAccountChooser_, 0, 1);
    grid->addWidget(caption("日付", "inquiryDateLabel", inquiryDateBox_), 1, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(inquiryDateBox_);
    dateRow->addWidget(hint(kDateHint, "inquiryDateHint"));
    dateRow->addStretch(1);
    dateRow->addWidget(showBalanceButton_);
    grid->addLayout(dateRow, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* results = new QGroupBox(text("表示結果"));
    results->setObjectName(QStringLiteral("inquiryResultFrame"));
    // The three result labels are not kept as members. Only BalanceInquiryController, which is
    // given them below, writes to them.
    auto* accountResult = new QLabel;
    accountResult->setObjectName(QStringLiteral("inquiryAccountResult"));
    auto* dateResult = new QLabel;
    dateResult->setObjectName(QStringLiteral("inquiryDateResult"));
    auto* balanceResult = new QLabel;
    balanceResult->setObjectName(QStringLiteral("inquiryBalanceResult"));
    balanceResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balanceResult->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* resultGrid = new QGridLayout(results);
    // Row 0 puts the heading over columns 0 and 1 and the account over 2 and 3. Row 1 holds the
    // date, the 時点の残高 caption, the dots, and then the balance, right-aligned in the stretching
    // column 3.
    resultGrid->addWidget(new QLabel(text("勘定科目・・・・・・・")), 0, 0, 1, 2);
    resultGrid->addWidget(accountResult, 0, 2, 1, 2);
    resultGrid->addWidget(dateResult, 1, 0);
    resultGrid->addWidget(new QLabel(text("時点の残高")), 1, 1);
    resultGrid->addWidget(new QLabel(text("・・・")), 1, 2);
    resultGrid->addWidget(balanceResult, 1, 3);
    resultGrid->setColumnStretch(3, 1);
    // Room for a date before anything is shown, so that the lines do not jump later.
    dateResult->setMinimumWidth(
        dateResult->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")));
    grid->addWidget(results, 2, 0, 1, 2);

    inquiry_ =
        new BalanceInquiryController({inquiryAccountChooser_, inquiryDateBox_, showBalanceButton_,
                                      accountResult, dateResult, balanceResult},
                                     ledgerModel_, services_.messageBoxes, this);
    return frame;
}

QWidget* MainWindow::buildJournalFrame() {
    auto* frame = new QGroupBox(text("仕訳帳"));
    frame->setObjectName(QStringLiteral("journalFrame"));

    journalModel_ = new JournalTableModel(ledgerModel_, this);
    journalList_ = new QTableView;
    journalList_->setObjectName(QStringLiteral("journalList"));
    // Fixed row heights keep a journal of 100,000 rows as quick as a short one. Set before the
    // rows come: set after, the header would resize each of them.
    QHeaderView* rows = journalList_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(journalList_->fontMetrics().height() + 6);
    journalList_->setModel(journalModel_);
    // One whole row is chosen at a time, and cells are never edited in the table itself.
    journalList_->setSelectionMode(QAbstractItemView::SingleSelection);
    journalList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    journalList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    journalList_->setAlternatingRowColors(true);
    journalList_->setWordWrap(false);
    journalList_->setAccessibleName(text("仕訳帳"));

    // Column setup is left to JournalColumns, which is given both the view and the ledger model.
    new JournalColumns(journalList_, ledgerModel_);

    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(journalList_);
    return frame;
}

void MainWindow::orderTabs() {
    QWidget* const order[] = {entryDateBox_,         debitAccountChooser_,   debitAmountBox_,
                              creditAccountChooser_, creditAmountBox_,       descriptionBox_,
                              partyChooser_,         registrationNumberBox_, taxCodeChooser_,
                              addEntryButton_,       editEntryButton_,       inquiryAccountChooser_,
                              inquiryDateBox_,       showBalanceButton_,     journalList_};
    // Chains 15 widgets into one Tab path in 14 links. For example, i = 1 links the entry date box
    // to the debit chooser, and i = 14 links the show-balance button to the journal list.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void MainWindow::placeOnScreen() {
    const QRect available = screen()->availableGeometry();
    // Starts from 1200 by 760, grows to fit the layout's minimum, then shrinks to the free screen
    // area. For example, with 1024 by 700 available and a minimum of 900 by 600, the window gets
    // 1024 by 700, centered.
    const QSize wanted = QSize(1200, 760).expandedTo(minimumSizeHint()).boundedTo(available.size());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, wanted, available));
}

void MainWindow::fillDateBoxes(const CalendarDate& date) {
    const QString today = QString::fromStdString(formatDate(date, DatePattern::slashed));
    // One formatted string goes into both boxes and replaces whatever was typed there.
    entryDateBox_->setText(today);
    inquiryDateBox_->setText(today);
}

void MainWindow::setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

void MainWindow::closeEvent(QCloseEvent* event) {
    // With no guard set, the window always closes. A guard that returns false ignores the event,
    // and the window stays open.
    if (closeGuard_ && !closeGuard_()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::showCompany() {
    const CompanyInfo& company = ledgerModel_.document().company;
    fiscalYearValue_->setText(QString::fromStdString(company.fiscalYear));
    companyNameValue_->setText(QString::fromStdString(company.companyName));
    closingPeriodValue_->setText(QString::fromStdString(company.closingPeriod));
}

void MainWindow::rebuildPickLists() {
    QStringList names;
    // The names are converted once, and the same list fills the three account choosers. The party
    // and tax-code choosers are left untouched, and any earlier choice in the three is lost.
    for (const std::string& name : ledgerModel_.document().accountNames()) {
        names << QString::fromStdString(name);
    }
    for (QComboBox* chooser :
         {debitAccountChooser_, creditAccountChooser_, inquiryAccountChooser_}) {
        chooser->clear();
        chooser->addItems(names);
        // A rebuilt list starts with nothing chosen, not with its first account.
        chooser->setCurrentIndex(-1);
    }
}

void MainWindow::overwriteSave() {
    // Only needsName leads further here. The save-as dialog then asks for a path, and saving goes
    // through its saveRequested signal.
    if (commands_.overwriteLedger() == LedgerFileCommands::OverwriteOutcome::needsName) {
        fileDialog_->showFor(LedgerFileDialog::Mode::saveAs);
    }
}

void MainWindow::showFileState() {
    QString title = QStringLiteral("Tallyleaf");
    // For example, unsaved changes in a ledger opened read-only give "*Tallyleaf" followed by the
    // read-only suffix.
    if (ledgerModel_.hasUnsavedChanges()) title.prepend(QLatin1Char('*'));
    if (ledgerModel_.isReadOnly()) title += text(messages::kReadOnlyTitleSuffix);
    setWindowTitle(title);
}

void MainWindow::showCurrentPath() {
    currentPathLine_->setText(QString::fromStdString(ledgerModel_.document().currentPath()));
}

}  // namespace tallyleaf
