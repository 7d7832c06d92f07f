/*
 * Reads a statement file, previews its lines as the chosen account would book them, lets the user
 * correct or exclude lines, turn a correction into a rule and book the checked lines.
 * readStatementFile reads the file with settings_.layouts. An unknown header opens the mapping
 * dialog, whose new layout is stored before the file is read again. A statement read successfully
 * is kept and passed through refreshPreview, which builds a fresh preview and reapplies
 * corrections_ by line identity. settings_ (layouts, rules and suspense accounts) belong to the
 * ledger's path: they are loaded when the document is replaced, stored after each change and
 * carried to a new name on save. Ledger changes refresh the preview through a zero-interval
 * single-shot timer while the window is visible, and through stale_ while it is hidden.
 */
#include "windows/imports/statement_import_window.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "bankimport/balance_proof.h"
#include "bankimport/import_messages.h"
#include "bankimport/import_rules.h"
#include "bankimport/rules_file.h"
#include "bankimport/statement_reader.h"
#include "ledger/conversions.h"
#include "ledger/currency_value.h"
#include "tax/tax_defaults.h"
#include "ui/folder_browser.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/open_file_chooser.h"
#include "ui/services.h"
#include "ui/window_parts.h"
#include "windows/imports/import_preview_model.h"
#include "windows/imports/layout_mapping_dialog.h"
#include "windows/imports/preview_editors.h"

namespace tallyleaf {
namespace {

using bankimport::ImportPreview;
using bankimport::LineState;
using bankimport::PreviewLine;
using window_parts::button;
using window_parts::caption;
namespace importText = bankimport::messages;

// Used for the balance breaks and for a balance difference that is not zero.
constexpr const char* kWarningStyle = "color: #c00000;";

// Unlike the table's zero-as-blank helper, a zero amount is still shown, so balances of 0 appear.
std::string yenText(std::int64_t amount) {
    const auto value = CurrencyValue::fromUnits(amount);
    return value ? formatAmount(*value) : std::to_string(amount);
}

// Only accounts whose class1 is 資産 or 負債 are offered as the statement's account.
bool isStatementAccount(const AccountRow& account) {
    return account.class1 == "資産" || account.class1 == "負債";
}

// The 税区分 a rule leaves to its counter account when the correction chose that account's own.
std::optional<TaxCode> ruleTaxCode(const LedgerDocument& document, const PreviewLine& line) {
    // An account the chart lacks keeps the line's tax code in the rule explicitly.
    const AccountRow* account = document.findAccountByName(line.counterAccount);
    if (account != nullptr &&
        effectiveTaxCode(account->attributes, account->name, account->class1) == line.taxCode) {
        return std::nullopt;
    }
    return line.taxCode;
}

// Carries what the user corrected or left out to the same line read again.
void applyCorrection(const PreviewLine& corrected, PreviewLine& line) {
    // Inclusion is always carried over, but the other fields only when the user edited them: a
    // line that was only unchecked keeps the fresh proposal from the rules.
    line.included = corrected.included;
    if (corrected.basis != bankimport::Basis::user) return;
    line.counterAccount = corrected.counterAccount;
    line.party = corrected.party;
    line.registrationNumber = corrected.registrationNumber;
    line.taxCode = corrected.taxCode;
    line.description = corrected.description;
    line.basis = bankimport::Basis::user;
    line.rule.reset();
}

}  // namespace

StatementImportWindow::StatementImportWindow(LedgerModel& ledgerModel, const Services& services,
                                             QWidget* parent)
    : QDialog(parent),
      ledgerModel_(ledgerModel),
      messageBoxes_(services.messageBoxes),
      openFiles_(services.openFiles) {
    setObjectName(QStringLiteral("StatementImportWindow"));
    setWindowTitle(text("明細の取り込み"));
    setModal(false);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // buildLayout creates the model and every widget that the signal handlers and
    // fillAccountChoosers below use.
    buildLayout();

    mappingDialog_ = new LayoutMappingDialog(messageBoxes_, this);
    connect(mappingDialog_, &LayoutMappingDialog::layoutMapped, this,
            &StatementImportWindow::layoutMapped);

    // A booking, an undo or a changed chart may change every line's state: read again once,
    // after the last of them.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    // With a zero interval and a single shot, several ledger signals in one pass of the event loop
    // cause one refresh, since start() restarts a pending timer.
    refreshTimer_->setInterval(0);
    connect(refreshTimer_, &QTimer::timeout, this, &StatementImportWindow::refreshPreview);
    connect(&ledgerModel_, &LedgerModel::journalChanged, this, [this] {
        // During the window's own booking, importLines refreshes by itself once applySteps
        // returns.
        if (!importing_) refreshWhenShown();
    });
    connect(&ledgerModel_, &LedgerModel::chartReplaced, this, [this] {
        // Account names may have changed, so the choosers are refilled before the refresh.
        fillAccountChoosers();
        refreshWhenShown();
    });
    connect(&ledgerModel_, &LedgerModel::documentReplaced, this, [this] {
        // Another ledger has its own rules file, so settings are loaded before the choosers, which
        // show the suspense accounts from settings_.
        loadSettings();
        fillAccountChoosers();
        refreshWhenShown();
    });
    connect(&ledgerModel_, &LedgerModel::saved, this,
            &StatementImportWindow::carrySettingsToNewName);

    // Same order as above: the suspense choosers need settings_ loaded first.
    loadSettings();
    fillAccountChoosers();
}

StatementImportWindow::~StatementImportWindow() = default;

const ImportPreview& StatementImportWindow::preview() const { return model_->preview(); }

void StatementImportWindow::buildLayout() {
    fileBox_ = window_parts::named<QLineEdit>("statementFileBox");
    QPushButton* browseButton = button("参照(&O)...", "browseButton");
    QPushButton* readButton = button("読み込む(&L)", "readButton");
    accountChooser_ = window_parts::named<QComboBox>("statementAccountChooser");
    accountChooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    accountChooser_->setMinimumContentsLength(10);
    layoutValue_ = window_parts::named<QLabel>("layoutValue");
    layoutValue_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout;
    grid->addWidget(caption("明細ファイル(&F)", fileBox_), 0, 0);
    grid->addWidget(fileBox_, 0, 1, 1, 3);
    grid->addWidget(browseButton, 0, 4);
    grid->addWidget(readButton, 0, 5);
    grid->addWidget(caption("口座(&A)", accountChooser_), 1, 0);
    grid->addWidget(accountChooser_, 1, 1);
    grid->addWidget(caption("形式", layoutValue_), 1, 2);
    grid->addWidget(layoutValue_, 1, 3, 1, 3);
    grid->setColumnStretch(3, 1);

    breaks_ = window_parts::named<QLabel>("balanceBreaks");
    breaks_->setStyleSheet(QString::fromLatin1(kWarningStyle));
    breaks_->setWordWrap(true);
    breaks_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    breaks_->hide();
    counts_ = window_parts::named<QLabel>("previewCounts");

    model_ = new ImportPreviewModel(ledgerModel_.document(), this);
    previewTable_ = window_parts::named<QTableView>("previewTable");
    previewTable_->setModel(model_);
    previewTable_->setItemDelegate(new PreviewEditors(ledgerModel_.document(), previewTable_));
    previewTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    previewTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Any key typed in a cell starts editing, as well as a double click or the edit key.
    previewTable_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    previewTable_->setWordWrap(false);
    previewTable_->setAccessibleName(text("取り込む明細"));
    QHeaderView* lines = previewTable_->verticalHeader();
    lines->setVisible(false);
    lines->setSectionResizeMode(QHeaderView::Fixed);
    lines->setDefaultSectionSize(previewTable_->fontMetrics().height() + 8);
    const QFontMetrics metrics = previewTable_->fontMetrics();
    // Each column is as wide as its sample text plus padding. The samples follow the Column enum's
    // order, so a column added there needs a sample here too.
    const auto widthOf = [&metrics](const char* sample) {
        return metrics.horizontalAdvance(text(sample)) + 20;
    };
    // Descriptions and names longer than their column show whole as a tip.
    const int widths[ImportPreviewModel::columnCount_] = {widthOf("取込"),
                                                          widthOf("0000"),
                                                          widthOf("0000/00/00"),
                                                          widthOf("ああああああああああああ"),
                                                          widthOf("0,000,000"),
                                                          widthOf("0,000,000"),
                                                          widthOf("ああああああ"),
                                                          widthOf("ああああああ"),
                                                          widthOf("課税仕入8%（軽減）"),
                                                          widthOf("ああああああああああああ"),
                                                          widthOf("手入力と一致"),
                                                          widthOf("ルール")};
    for (int column = 0; column < ImportPreviewModel::columnCount_; ++column) {
        previewTable_->setColumnWidth(column, widths[column]);
    }
    // The last column takes whatever width is left.
    previewTable_->horizontalHeader()->setStretchLastSection(true);
    previewTable_->setMinimumHeight(lines->defaultSectionSize() * 8);

    balanceDate_ = window_parts::named<QLabel>("closingBalanceDate");
    statementBalance_ = window_parts::named<QLabel>("statementBalance");
    booksBalance_ = window_parts::named<QLabel>("booksBalance");
    balanceDifference_ = window_parts::named<QLabel>("balanceDifference");
    balanceComparison_ = window_parts::named<QWidget>("balanceComparison");
    auto* comparisonRow = new QHBoxLayout(balanceComparison_);
    comparisonRow->setContentsMargins(0, 0, 0, 0);
    comparisonRow->addWidget(balanceDate_);
    comparisonRow->addSpacing(12);
    comparisonRow->addWidget(statementBalance_);
    comparisonRow->addSpacing(12);
    comparisonRow->addWidget(booksBalance_);
    comparisonRow->addSpacing(12);
    comparisonRow->addWidget(balanceDifference_);
    comparisonRow->addStretch(1);
    balanceComparison_->hide();

    suspenseOutChooser_ = window_parts::named<QComboBox>("suspenseOutChooser");
    suspenseInChooser_ = window_parts::named<QComboBox>("suspenseInChooser");
    // activated fires only on the user's choice, so fillAccountChoosers' programmatic selection
    // neither stores settings nor reapplies rules.
    for (QComboBox* chooser : {suspenseOutChooser_, suspenseInChooser_}) {
        chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        chooser->setMinimumContentsLength(8);
        connect(chooser, &QComboBox::activated, this, &StatementImportWindow::suspenseChosen);
    }
    ruleButton_ = button("ルールにする(&R)", "makeRuleButton");
    importButton_ = button("取り込む(&B)", "importButton");
    QPushButton* closeButton = button("閉じる(&C)", "closeButton");

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(caption("出金の仮勘定(&U)", suspenseOutChooser_));
    bottom->addWidget(suspenseOutChooser_);
    bottom->addSpacing(8);
    bottom->addWidget(caption("入金の仮勘定(&N)", suspenseInChooser_));
    bottom->addWidget(suspenseInChooser_);
    bottom->addStretch(1);
    // Enter in the file box reads the file; no button is pressed by Enter elsewhere.
    for (QPushButton* each : {browseButton, readButton, ruleButton_, importButton_, closeButton}) {
        each->setAutoDefault(false);
    }
    bottom->addWidget(ruleButton_);
    bottom->addWidget(importButton_);
    bottom->addWidget(closeButton);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(breaks_);
    column->addWidget(counts_);
    column->addWidget(previewTable_, 1);
    column->addWidget(balanceComparison_);
    column->addLayout(bottom);

    // Queued: Enter travels on from the box to the window once the slot returns, and would
    // press the default button of a mapping dialog opened meanwhile.
    connect(fileBox_, &QLineEdit::returnPressed, this, &StatementImportWindow::readStatementFile,
            Qt::QueuedConnection);
    connect(browseButton, &QPushButton::clicked, this, &StatementImportWindow::chooseFile);
    connect(readButton, &QPushButton::clicked, this, &StatementImportWindow::readStatementFile);
    // fillAccountChoosers blocks this signal, so refilling the list does not clear corrections.
    connect(accountChooser_, &QComboBox::currentIndexChanged, this, [this] {
        // Each line is another account's line now.
        corrections_.clear();
        balanceComparison_->hide();
        refreshPreview();
    });
    connect(model_, &ImportPreviewModel::linesEdited, this, [this] {
        noteCorrections();
        showPreviewState();
    });
    connect(ruleButton_, &QPushButton::clicked, this, &StatementImportWindow::makeRule);
    connect(importButton_, &QPushButton::clicked, this, &StatementImportWindow::importLines);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // With no statement read yet, this disables both the rule and import buttons and empties the
    // counts.
    showPreviewState();
}

void StatementImportWindow::present() {
    if (!placed_) {
        placed_ = true;
        // Room for every column where the screen has it; never larger than the screen.
        const QRect available = screen()->availableGeometry();
        // For example, a 1024×740 free area gives 1024×700 when the minimum size hint is smaller
        // than both.
        const QSize wanted =
            QSize(1240, 700).expandedTo(minimumSizeHint()).boundedTo(available.size());
        resize(wanted);
    }
    window_parts::present(this);
    if (fileBox_->text().isEmpty()) fileBox_->setFocus();
    // std::exchange clears the held notice, so a notice from loading is told once, on the first
    // presentation after it.
    if (rulesNotice_) messageBoxes_.tell(*std::exchange(rulesNotice_, std::nullopt));
}

void StatementImportWindow::showEvent(QShowEvent* event) {
    // Catches up on ledger changes that happened while hidden, before the window appears.
    if (stale_) refreshPreview();
    QDialog::showEvent(event);
}

void StatementImportWindow::fillAccountChoosers() {
    const LedgerDocument& document = ledgerModel_.document();
    {
        const QString chosen = accountChooser_->currentText();
        const QSignalBlocker quiet(accountChooser_);
        accountChooser_->clear();
        QStringList names;
        for (const AccountRow& account : document.accounts()) {
            if (isStatementAccount(account)) names << text(account.name);
        }
        // The account most statements are of comes first.
        const QString ordinaryDeposit = text("普通預金");
        // removeOne returns true only when the name is present, so a chart without that account
        // keeps its own order.
        if (names.removeOne(ordinaryDeposit)) names.prepend(ordinaryDeposit);
        accountChooser_->addItems(names);
        const int kept = accountChooser_->findText(chosen);
        // Keeps the previous choice when the chart still has it, otherwise takes the first name;
        // the index is -1 when the chart has no asset or liability account.
        accountChooser_->setCurrentIndex(kept >= 0 ? kept : (names.isEmpty() ? -1 : 0));
    }
    const auto fill = [&document](QComboBox* chooser, const std::string& chosen) {
        const QSignalBlocker quiet(chooser);
        chooser->clear();
        for (const AccountRow& account : document.accounts()) chooser->addItem(text(account.name));
        // Shown as the settings have it, even when the chart lacks it: importing then says so.
        if (chooser->findText(text(chosen)) < 0) chooser->insertItem(0, text(chosen));
        // Runs after the insert, so the settings' name is always found and selected.
        chooser->setCurrentIndex(chooser->findText(text(chosen)));
    };
    fill(suspenseOutChooser_, settings_.suspenseOut);
    fill(suspenseInChooser_, settings_.suspenseIn);
}

void StatementImportWindow::loadSettings() {
    const std::string& path = ledgerModel_.document().currentPath();
    // Remembered so that carrySettingsToNewName can tell a save under a new name from a save under
    // the same one.
    settingsLedgerPath_ = path;
    rulesFileUnreadable_ = false;
    rulesNotice_.reset();
    settings_ = {};
    // A ledger that has never been saved has no rules file; its settings start empty and stay in
    // memory.
    if (path.empty()) return;
    auto loaded = bankimport::loadRulesFile(bankimport::rulesPathFor(path));
    if (auto* notice = std::get_if<Notice>(&loaded)) {
        // settings_ stay at their defaults, and this flag stops storeSettings from writing them
        // over the unreadable file.
        rulesFileUnreadable_ = true;
        // Said when the window is next presented, not while a ledger opens.
        if (isVisible()) {
            messageBoxes_.tell(*notice);
        } else {
            rulesNotice_ = std::move(*notice);
        }
        return;
    }
    settings_ = std::get<bankimport::ImportSettings>(std::move(loaded));
}

void StatementImportWindow::storeSettings() {
    const std::string& path = ledgerModel_.document().currentPath();
    // A new ledger keeps them in memory until it is saved; a ledger another program holds is
    // its, rules file and all.
    if (path.empty() || ledgerModel_.isReadOnly()) return;
    // Writing now would replace the file that could not be read, so the user is told its path
    // instead.
    if (rulesFileUnreadable_) {
        messageBoxes_.tell(
            text(importText::kRulesNotWritten) + text(bankimport::rulesPathFor(path)),
            MessageIcon::warning);
        return;
    }
    if (const auto failed = bankimport::saveRulesFile(bankimport::rulesPathFor(path), settings_)) {
        messageBoxes_.tell(*failed);
    }
}

// A save under the same path changes nothing. Under a new path, settings that equal the defaults
// are not written, so a new ledger saved with no layouts, rules or suspense choices creates no
// rules file.
void StatementImportWindow::carrySettingsToNewName() {
    const std::string& path = ledgerModel_.document().currentPath();
    if (path == settingsLedgerPath_) return;
    if (rulesFileUnreadable_) {
        // Nothing read to carry: the new name's own file, if any, is the settings.
        loadSettings();
        fillAccountChoosers();
        return;
    }
    settingsLedgerPath_ = path;
    if (settings_ != bankimport::ImportSettings{}) storeSettings();
}

void StatementImportWindow::chooseFile() {
    // Without a file chooser in Services, the browse button does nothing.
    if (openFiles_ == nullptr) return;
    const QString typed = fileBox_->text().trimmed();
    const QString start =
        typed.isEmpty() ? startingDirectoryFor(ledgerModel_.document().currentPath(), {}) : typed;
    const std::optional<QString> chosen = openFiles_->chooseOpenFile(
        this, {text(importText::kStatementFileCaption), text(importText::kStatementFileFilter)},
        start);
    if (!chosen) return;
    fileBox_->setText(*chosen);
    // A chosen file is read at once, without pressing the read button.
    readStatementFile();
}

void StatementImportWindow::readStatementFile() {
    // Everything from the previous file is cleared first, so any failure below leaves an empty
    // preview. Corrections are cleared too, since they are keyed by the previous file's line
    // identities.
    statement_.reset();
    corrections_.clear();
    model_->setPreview({});
    layoutValue_->clear();
    balanceComparison_->hide();
    showPreviewState();

    const QString path = fileBox_->text().trimmed();
    if (path.isEmpty()) {
        messageBoxes_.tell(text(importText::kChooseStatementFile), MessageIcon::warning);
        fileBox_->setFocus();
        return;
    }
    QFile file(path);
    // The isFile check rejects directories and paths that do not exist before QFile opens them.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        messageBoxes_.tell(text(importText::kStatementUnreadable) + path, MessageIcon::error);
        return;
    }
    const QByteArray bytes = file.readAll();
    // readStatement yields one of three results: an unknown layout, a refusal notice or a
    // statement.
    auto reading = bankimport::readStatement(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        settings_.layouts);

    if (auto* unknown = std::get_if<bankimport::UnknownLayout>(&reading)) {
        // The dialog's layout arrives through layoutMapped, which reads this same file again.
        mappingDialog_->showFor(std::move(unknown->leadingRecords), settings_.layouts);
        return;
    }
    if (auto* refused = std::get_if<Notice>(&reading)) {
        refused->text = importText::inStatementFile(path.toStdString(), refused->text);
        messageBoxes_.tell(*refused);
        return;
    }
    // Kept so that account changes, rule changes and ledger changes can rebuild the preview
    // without reading the file again.
    statement_ = std::get<bankimport::Statement>(std::move(reading));
    layoutValue_->setText(text(statement_->layoutName));
    refreshPreview();
    previewTable_->setFocus();
}

void StatementImportWindow::layoutMapped(const bankimport::StatementLayout& layout) {
    // The new layout is stored before the re-read, so the layouts that reading searches include
    // it.
    settings_.layouts.push_back(layout);
    storeSettings();
    readStatementFile();
}

void StatementImportWindow::suspenseChosen() {
    const std::string out = suspenseOutChooser_->currentText().toStdString();
    const std::string in = suspenseInChooser_->currentText().toStdString();
    // Both choosers are read together, so changing either one stores the pair; a choice equal to
    // the settings stores nothing.
    if (out == settings_.suspenseOut && in == settings_.suspenseIn) return;
    settings_.suspenseOut = out;
    settings_.suspenseIn = in;
    storeSettings();
    // Reapplies the rules to the lines in place rather than rebuilding them.
    model_->changeLines([this](ImportPreview& preview) {
        bankimport::applyRulesAgain(ledgerModel_.document(), settings_, preview);
    });
    showPreviewState();
}

void StatementImportWindow::noteCorrections() {
    // Corrections are keyed by line identity. A line counts as corrected when it is the user's, or
    // when its check differs from the default, which is checked only for a newRow line. For
    // example, a matchesTyped line the user checks is recorded, and unchecking it again erases the
    // record unless the line was also edited. Duplicates are skipped because they cannot be
    // edited.
    for (const PreviewLine& line : model_->preview().lines) {
        if (line.state == LineState::duplicate) continue;
        const bool defaultInclusion = line.state == LineState::newRow;
        if (line.basis == bankimport::Basis::user || line.included != defaultInclusion) {
            corrections_[line.identity] = line;
        } else {
            corrections_.erase(line.identity);
        }
    }
}

void StatementImportWindow::refreshWhenShown() {
    if (isVisible()) {
        refreshTimer_->start();
    } else {
        stale_ = true;
    }
}

void StatementImportWindow::refreshPreview() {
    stale_ = false;
    // Stops a pending timer, since this call is the refresh it would have run.
    refreshTimer_->stop();
    const std::string account = accountChooser_->currentText().toStdString();
    // Without a statement, or with no account to book it to, the table is empty.
    if (!statement_ || account.empty()) {
        model_->setPreview({});
        showPreviewState();
        return;
    }
    ImportPreview fresh =
        bankimport::previewImport(ledgerModel_.document(), account, *statement_, settings_);
    for (PreviewLine& line : fresh.lines) {
        const auto corrected = corrections_.find(line.identity);
        // A line the books now hold as a duplicate takes no correction and shows what the books
        // decided.
        if (corrected != corrections_.end() && line.state != LineState::duplicate) {
            applyCorrection(corrected->second, line);
        }
    }
    model_->setPreview(std::move(fresh));
    showPreviewState();
}

void StatementImportWindow::showPreviewState() {
    const ImportPreview& shown = model_->preview();
    QStringList gaps;
    for (const bankimport::BalanceBreak& gap : shown.breaks) {
        gaps << text(bankimport::breakMessage(gap));
    }
    breaks_->setText(gaps.join(QLatin1Char('\n')));
    breaks_->setVisible(!gaps.isEmpty());
    // Counts and buttons need both a statement and a preview built for an account.
    const bool read = statement_.has_value() && !shown.account.empty();
    counts_->setText(read ? text(importText::kPreviewCounts)
                                .arg(model_->includedCount())
                                .arg(model_->needsReviewCount())
                                .arg(model_->duplicateCount())
                          : QString());
    ruleButton_->setEnabled(read && !shown.lines.empty());
    importButton_->setEnabled(read && !shown.lines.empty());
}

void StatementImportWindow::makeRule() {
    const QModelIndex current = previewTable_->currentIndex();
    const ImportPreview& shown = model_->preview();
    // Needs a current row that exists and is not a duplicate; otherwise the user is asked to
    // choose a line.
    if (!current.isValid() || static_cast<std::size_t>(current.row()) >= shown.lines.size() ||
        shown.lines[static_cast<std::size_t>(current.row())].state == LineState::duplicate) {
        messageBoxes_.tell(text(importText::kChooseLineForRule), MessageIcon::warning);
        return;
    }
    const PreviewLine& line = shown.lines[static_cast<std::size_t>(current.row())];
    // The statement's own description (as a row's field holds it, perhaps cut) is no correction:
    // the rule leaves 適用 to each line.
    std::string description =
        line.line.description.starts_with(line.description) ? "" : line.description;
    settings_.rules.push_back(bankimport::ruleFromCorrection(
        shown.account, line.line, line.counterAccount, line.party,
        ruleTaxCode(ledgerModel_.document(), line), std::move(description)));
    storeSettings();
    // Reapplying the rules lets every other line the new rule matches change at once.
    model_->changeLines([this](ImportPreview& preview) {
        bankimport::applyRulesAgain(ledgerModel_.document(), settings_, preview);
    });
    showPreviewState();
}

void StatementImportWindow::importLines() {
    const ImportPreview& shown = model_->preview();
    if (!statement_ || shown.lines.empty()) {
        messageBoxes_.tell(text(importText::kChooseStatementFile), MessageIcon::warning);
        return;
    }
    if (ledgerModel_.isReadOnly()) {
        messageBoxes_.tell(text(importText::kImportIntoReadOnly), MessageIcon::error);
        return;
    }
    // The same count the check boxes show: checked lines that are not duplicates.
    const std::size_t count = model_->includedCount();
    if (count == 0) {
        messageBoxes_.tell(text(importText::kNothingToImport), MessageIcon::information);
        return;
    }
    if (!shown.breaks.empty() &&
        !messageBoxes_.ask(text(importText::kImportDespiteBreaks), MessageAnswer::no)) {
        return;
    }
    auto steps = bankimport::importSteps(ledgerModel_.document(), shown);
    if (auto* refused = std::get_if<Notice>(&steps)) {
        messageBoxes_.tell(*refused);
        return;
    }
    // The step text that names this booking joins the import word, the account name and the number
    // of lines booked.
    const std::string stepText = std::string(importText::kStepImport) + " " + shown.account + " " +
                                 std::to_string(count) + importText::kStepImportCount;
    // importing_ stops the journalChanged handler from scheduling a second refresh during
    // applySteps; the refresh below runs at once instead.
    importing_ = true;
    ledgerModel_.applySteps(stepText, std::get<std::vector<LedgerStep>>(std::move(steps)));
    importing_ = false;
    refreshPreview();
    // Compares the closing balance against the preview rebuilt after booking, not the one just
    // booked.
    showBalanceComparison(bankimport::compareClosingBalance(ledgerModel_.document(), preview()));
}

void StatementImportWindow::showBalanceComparison(
    const std::optional<bankimport::BalanceComparison>& comparison) {
    // With no comparison, the balance row stays hidden.
    if (!comparison) {
        balanceComparison_->hide();
        return;
    }
    balanceDate_->setText(text(importText::kClosingBalanceDate).arg(text(comparison->date)));
    statementBalance_->setText(text(importText::kStatementBalance) + QLatin1Char(' ') +
                               text(yenText(comparison->statement)));
    booksBalance_->setText(text(importText::kBooksBalance) + QLatin1Char(' ') +
                           text(yenText(comparison->books)));
    const std::int64_t difference = comparison->difference();
    balanceDifference_->setText(difference == 0
                                    ? text(importText::kBalancesAgree)
                                    : text(importText::closingDifferenceText(yenText(difference))));
    // The style is cleared when the balances agree, so an earlier difference's colour does not
    // linger.
    balanceDifference_->setStyleSheet(difference == 0 ? QString()
                                                      : QString::fromLatin1(kWarningStyle));
    balanceComparison_->show();
}

}  // namespace tallyleaf
