/*
 * Shows the change history in a dialog. The filter boxes feed a ChangeHistoryFilter to the model
 * at each keystroke, the list shows what passes, and the selected entry is laid out field by field
 * as before and after in a comparison table, with changed values tinted. The shown entries can be
 * printed or saved as a spreadsheet, a PDF or a CSV file, each from the same list the filters
 * leave. A red notice above the list reports problems found in the history file and is refreshed
 * whenever the history changes.
 */
#include "workspace/change_history_window.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ledger/change_history_text.h"
#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"
#include "reports/report_catalogue.h"
#include "spreadsheet/output_file.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/save_file_chooser.h"
#include "ui/sheet_output_steps.h"
#include "ui/window_parts.h"
#include "workspace/change_history_model.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// One line of the comparison: what a field held before and after.
struct ComparedField {
    const char* name;
    std::string before;
    std::string after;
};

// Seven fields: the comparison table's fixed height of eight lines, the heading plus seven, is
// sized for these.
std::vector<ComparedField> rowFields(const JournalRow& before, const JournalRow& after) {
    return {{"日付", before.date, after.date},
            {"借方", before.debitAccount, after.debitAccount},
            {"借方金額", before.debitAmount, after.debitAmount},
            {"貸方", before.creditAccount, after.creditAccount},
            {"貸方金額", before.creditAmount, after.creditAmount},
            {"適用", before.description, after.description},
            {"優先番号", before.codeDateKey, after.codeDateKey}};
}

std::string accountText(const AccountRow& account) {
    return account.name + " / " + account.class1 + " " + account.class2 + " " + account.class3 +
           " / " + account.openingBalance;
}

// The chart by code: every account that is new, gone or changed.
std::vector<ComparedField> chartFields(const HistoryEntry& entry) {
    std::vector<ComparedField> fields;
    // Linear search by code; the pointer points into the entry's own chart and is null when the
    // code is absent.
    const auto find = [](const std::vector<AccountRow>& chart, const std::string& code) {
        for (const AccountRow& account : chart) {
            if (account.code == code) return &account;
        }
        return static_cast<const AccountRow*>(nullptr);
    };
    for (const AccountRow& account : entry.chartAfter) {
        const AccountRow* was = find(entry.chartBefore, account.code);
        // Chart lines carry no field name. An account whose code is new gets an empty before side,
        // and a changed one shows its old and new text side by side.
        if (was == nullptr || !(*was == account)) {
            fields.push_back({"", was != nullptr ? accountText(*was) : "", accountText(account)});
        }
    }
    for (const AccountRow& account : entry.chartBefore) {
        // Accounts whose code is gone afterwards come last, with an empty after side.
        if (find(entry.chartAfter, account.code) == nullptr) {
            fields.push_back({"", accountText(account), ""});
        }
    }
    return fields;
}

std::vector<ComparedField> comparedFields(const HistoryEntry& entry) {
    using Kind = HistoryEntry::Kind;
    switch (entry.kind) {
        case Kind::added:
        case Kind::corrected:
        case Kind::deleted:
            return rowFields(entry.before, entry.after);
        case Kind::chartChanged:
            return chartFields(entry);
        case Kind::companyChanged:
            return {{"会社名", entry.companyBefore.companyName, entry.companyAfter.companyName},
                    {"決算期", entry.companyBefore.closingPeriod, entry.companyAfter.closingPeriod},
                    {"年度", entry.companyBefore.fiscalYear, entry.companyAfter.fiscalYear}};
        case Kind::closingDateSet:
            // A closing date has no earlier value here, so before is empty and the line is tinted
            // unless the date is empty too.
            return {{"締め日", "", entry.closingDate}};
        case Kind::discarded:
            // The kind's caption stands in the name column and the summary in the after column.
            return {{historyKindCaption(entry.kind), "", historyChangeSummary(entry)}};
    }
    // Reached only for a kind value outside the listed cases, which gives no lines.
    return {};
}

// The history's lines on the journal's template, as its catalogue entry fills them.
SheetFill changeHistorySheetFill(const LedgerDocument& sheet, const std::string& folder) {
    // Fills with a default JournalRowsReport; the catalogue's changeHistory entry decides how the
    // lines go onto the journal's template.
    return reportEntry(ReportKind::changeHistory).fill(JournalRowsReport{}, sheet, folder);
}

// Cells are selectable but not editable.
QTableWidgetItem* cell(const std::string& value) {
    auto* item = new QTableWidgetItem(QString::fromStdString(value));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

ChangeHistoryWindow::ChangeHistoryWindow(LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                                         SheetOutputServices services, QWidget* parent)
    : QDialog(parent),
      ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("ChangeHistoryWindow"));
    setWindowTitle(text("修正履歴"));
    resize(1000, 640);

    makeControls();
    layOut();
    connectControls();
    // The model's first filtering ran in its constructor, before connectControls hooked
    // modelReset, so the count is set once here; showDamage likewise fills the notice for the
    // history as it stands.
    countLabel_->setText(QString::number(model_->rowCount()) + text(" 件"));
    showDamage();
}

void ChangeHistoryWindow::makeControls() {
    fromBox_ = named<QLineEdit>("historyFromBox");
    toBox_ = named<QLineEdit>("historyToBox");
    rowBox_ = named<QLineEdit>("historyRowBox");
    // Both date boxes are as wide as a date written in the 0000/00/00 shape.
    fitTo(fromBox_, QStringLiteral("0000/00/00"));
    fitTo(toBox_, QStringLiteral("0000/00/00"));
    rowBox_->setPlaceholderText(text("行番号・日付・適用"));

    damageNotice_ = named<QLabel>("historyDamageNotice");
    damageNotice_->setWordWrap(true);
    damageNotice_->setStyleSheet(QStringLiteral("color: #b00000;"));
    countLabel_ = named<QLabel>("historyCount");

    // The model is created here, before connectControls, which connects to its reset and to the
    // selection model that setModel gives the list.
    model_ = new ChangeHistoryModel(ledgerModel_, this);
    list_ = named<QTableView>("historyList");
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);

    comparison_ = named<QTableWidget>("historyComparison");
    comparison_->setColumnCount(3);
    comparison_->setHorizontalHeaderLabels({text("項目"), text("変更前"), text("変更後")});
    comparison_->verticalHeader()->hide();
    comparison_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    comparison_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // One line height, the font height plus 6 pixels, is shared by both tables.
    const int lineHeight = comparison_->fontMetrics().height() + 6;
    comparison_->verticalHeader()->setDefaultSectionSize(lineHeight);
    list_->verticalHeader()->setDefaultSectionSize(lineHeight);
    // The seven fields of a row without scrolling.
    comparison_->setMinimumHeight(lineHeight * 8 + 4);
    // Minimum and maximum are equal, so the layout never stretches or shrinks the comparison.
    comparison_->setMaximumHeight(lineHeight * 8 + 4);

    printButton_ = button("印刷(&P)", "historyPrintButton");
    xlsButton_ = button("Excelで保存(&E)", "historyXlsButton");
    pdfButton_ = button("PDFで保存(&S)", "historyPdfButton");
    csvButton_ = button("CSVで保存(&V)", "historyCsvButton");
    closeButton_ = button("閉じる(&C)", "closeButton");
}

void ChangeHistoryWindow::layOut() {
    auto* filters = new QHBoxLayout;
    filters->addWidget(caption("変更日(&F)", "historyFromLabel", fromBox_));
    filters->addWidget(fromBox_);
    filters->addWidget(caption("～(&T)", "historyToLabel", toBox_));
    filters->addWidget(toBox_);
    filters->addSpacing(16);
    filters->addWidget(caption("行(&R)", "historyRowLabel", rowBox_));
    // Only the row box takes the spare width.
    filters->addWidget(rowBox_, 1);
    filters->addWidget(countLabel_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton_);
    buttons->addWidget(xlsButton_);
    buttons->addWidget(pdfButton_);
    buttons->addWidget(csvButton_);
    buttons->addWidget(closeButton_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(filters);
    column->addWidget(damageNotice_);
    // The list takes all spare height while the comparison stays fixed.
    column->addWidget(list_, 1);
    column->addWidget(caption("変更前・変更後(&D)", "historyComparisonLabel", comparison_));
    column->addWidget(comparison_);
    column->addLayout(buttons);
}

void ChangeHistoryWindow::connectControls() {
    for (QLineEdit* box : {fromBox_, toBox_, rowBox_}) {
        // Each keystroke refilters at once, and a half-typed date counts as no bound until it
        // parses.
        connect(box, &QLineEdit::textChanged, this, &ChangeHistoryWindow::applyFilter);
    }
    for (QLineEdit* box : {fromBox_, toBox_}) {
        // The message about a bad date waits until editing ends, so it does not interrupt typing.
        connect(box, &QLineEdit::editingFinished, this, [this, box] { checkDateBox(box); });
    }
    // A reset drops the current row, so the count is refreshed and the comparison emptied.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        countLabel_->setText(QString::number(model_->rowCount()) + text(" 件"));
        showSelected();
    });
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ChangeHistoryWindow::showSelected);
    connect(&ledgerModel_, &LedgerModel::changeHistoryChanged, this,
            &ChangeHistoryWindow::showDamage);
    connect(printButton_, &QPushButton::clicked, this, &ChangeHistoryWindow::printShown);
    connect(xlsButton_, &QPushButton::clicked, this, [this] {
        // The spreadsheet and PDF buttons share saveSheet and differ only in the file kind, the
        // suggested name and how the path becomes a destination.
        saveSheet(xlsFiles(), reportEntry(ReportKind::changeHistory).xlsName,
                  [](std::string path) -> SheetDestination { return SaveTo{std::move(path)}; });
    });
    connect(pdfButton_, &QPushButton::clicked, this, [this] {
        saveSheet(
            pdfFiles(), reportEntry(ReportKind::changeHistory).pdfName,
            [](std::string path) -> SheetDestination { return ExportPdfTo{std::move(path)}; });
    });
    connect(csvButton_, &QPushButton::clicked, this, &ChangeHistoryWindow::saveCsv);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
}

void ChangeHistoryWindow::present() {
    window_parts::present(this);
    // Columns are fitted after the window is shown, to the rows it lists at that moment.
    list_->resizeColumnsToContents();
}

void ChangeHistoryWindow::printShown() {
    // A cancelled printer choice ends here, before any sheet is built.
    const std::optional<std::string> printer = askForPrinter(services_, this);
    if (!printer) return;
    // The sheet is built from the entries in list order, newest first, as the filters leave them.
    const LedgerDocument sheet = historyAsJournal(ledgerModel_.document().company, shownEntries());
    runOneSheet(
        services_, messageBoxes_,
        [&sheet](const std::string& folder) { return changeHistorySheetFill(sheet, folder); },
        PrintOn{*printer});
}

void ChangeHistoryWindow::saveSheet(const SaveFileKind& kind, const char* suggestedName,
                                    SheetDestination (*destinationOf)(std::string path)) {
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, this, kind,
                       ledgerModel_.document().currentPath(), text(suggestedName));
    if (!path) return;
    const LedgerDocument sheet = historyAsJournal(ledgerModel_.document().company, shownEntries());
    const bool saved = runOneSheet(
        services_, messageBoxes_,
        [&sheet](const std::string& folder) { return changeHistorySheetFill(sheet, folder); },
        destinationOf(*path));
    // Success is reported only when runOneSheet returns true; otherwise nothing is said here.
    if (saved) messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
}

void ChangeHistoryWindow::saveCsv() {
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, this, csvFiles(),
                       ledgerModel_.document().currentPath(),
                       text(reportEntry(ReportKind::changeHistory).csvName));
    if (!path) return;
    std::vector<HistoryEntry> entries = shownEntries();
    // Reversed to oldest first, the same order as shownOldestFirst.
    std::reverse(entries.begin(), entries.end());
    try {
        OutputFile output(*path);
        {
            std::ofstream out(output.path(), std::ios::binary | std::ios::trunc);
            out << historyCsv(entries);
        }
        output.commit();
    } catch (const SpreadsheetError& error) {
        messageBoxes_.tell(noticeFor(error));
        return;
    }
    messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
}

std::vector<HistoryEntry> ChangeHistoryWindow::shownEntries() const {
    std::vector<HistoryEntry> entries;
    // Copies the entries in list order, newest first.
    for (int row = 0; row < model_->rowCount(); ++row) entries.push_back(model_->entryAt(row));
    return entries;
}

void ChangeHistoryWindow::applyFilter() {
    ChangeHistoryFilter filter;
    // Trimmed text that is empty or not a date leaves that end open.
    filter.from = parseDateText(fromBox_->text().trimmed().toStdString());
    filter.to = parseDateText(toBox_->text().trimmed().toStdString());
    filter.row = rowBox_->text().trimmed().toStdString();
    model_->setFilter(std::move(filter));
}

void ChangeHistoryWindow::checkDateBox(QLineEdit* box) {
    const QString typed = box->text().trimmed();
    // An empty box is accepted and means no bound.
    if (typed.isEmpty() || isDateText(typed.toStdString())) return;
    messageBoxes_.tell(text(messages::kNotADate), MessageIcon::none);
    box->setFocus();
    box->selectAll();
}

void ChangeHistoryWindow::showSelected() {
    // Emptied first, so a list with no current row leaves an empty comparison.
    comparison_->setRowCount(0);
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid()) return;
    const auto fields = comparedFields(model_->entryAt(current.row()));
    comparison_->setRowCount(static_cast<int>(fields.size()));
    const QBrush changed(QColor(255, 244, 160));
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const ComparedField& field = fields[static_cast<std::size_t>(i)];
        comparison_->setItem(i, 0, cell(field.name));
        comparison_->setItem(i, 1, cell(field.before));
        comparison_->setItem(i, 2, cell(field.after));
        // Only lines whose two sides differ are tinted, in both of their value cells.
        if (field.before != field.after) {
            comparison_->item(i, 1)->setBackground(changed);
            comparison_->item(i, 2)->setBackground(changed);
        }
    }
}

void ChangeHistoryWindow::showDamage() {
    // The problem text is built for the history file that belongs to the ledger's current path.
    const std::string path = ledgerModel_.document().currentPath();
    const QString notice =
        text(historyProblemText(historyPathFor(path), ledgerModel_.changeHistory()));
    damageNotice_->setText(notice);
    // An empty problem text hides the label, so it takes no room when no problem is reported.
    damageNotice_->setVisible(!notice.isEmpty());
}

}  // namespace tallyleaf
