/*
 * Searches the journal again each time a condition changes, shows the found rows with their count
 * and totals, and offers them for printing or for saving as a workbook, PDF or CSV. Every
 * condition box, the account chooser and the side buttons call search. search asks searchJournal
 * for a result or a refusal and stores it in result_ or refusal_; showStatus and the output
 * actions then read those two fields. A journal change reruns the search only while the window is
 * visible; otherwise stale_ marks it for the next showEvent. Each output first calls
 * readyToOutput, which searches once more and shows any refusal in a box.
 */
#include "workspace/journal_search_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <sstream>
#include <utility>
#include <vector>

#include "ledger/attributes.h"
#include "reports/report_catalogue.h"
#include "spreadsheet/output_file.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "ui/cp932_inputs.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/save_file_chooser.h"
#include "ui/sheet_output_steps.h"
#include "ui/window_parts.h"
#include "workspace/journal_search_model.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf {
namespace {

using window_parts::button;
using window_parts::caption;

// A total the result could not hold arrives empty and is shown as a message instead of a number.
QString shownSum(const std::optional<CurrencyValue>& sum) {
    return sum ? QString::fromStdString(formatAmount(*sum)) : text(messages::kSearchSumBeyondRange);
}

// Modifiers are not checked, so Enter with Shift or Ctrl held counts as well.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The found rows on the journal's template, as the search's catalogue entry fills them.
std::function<SheetFill(const std::string&)> searchResultSheet(const LedgerDocument& document,
                                                               std::vector<std::size_t> rows) {
    // The report is built once and captured by value, with the positions moved in. The document is
    // captured by reference, so the returned function must be called while the document is alive.
    return [&document, report = ComputedReport{JournalRowsReport{std::move(rows)}}](
               const std::string& folder) {
        return reportEntry(ReportKind::searchResult).fill(report, document, folder);
    };
}

}  // namespace

JournalSearchWindow::JournalSearchWindow(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                                         SheetOutputServices services, QWidget* parent)
    : QDialog(parent),
      ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("JournalSearchWindow"));
    setWindowTitle(text("仕訳検索"));
    // Modeless, so the journal can change under an open window; searchWhenShown keeps the results
    // current.
    setModal(false);
    buildLayout();
    // Comes after buildLayout, which creates the chooser it fills.
    fillAccountChooser();

    for (QLineEdit* box :
         {fromDateBox_, toDateBox_, minAmountBox_, maxAmountBox_, textBox_, partyBox_}) {
        // Each keystroke runs a full search; there is no search button.
        connect(box, &QLineEdit::textChanged, this, &JournalSearchWindow::search);
    }
    connect(accountChooser_, &QComboBox::editTextChanged, this, &JournalSearchWindow::search);
    // idToggled fires for the button turned off as well as the one turned on; only the latter
    // searches, so one click runs one search.
    connect(sides_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) search();
    });
    // The connections are made after buildLayout and fillAccountChooser, so building the window
    // runs no search.
    connect(&ledgerModel_, &LedgerModel::journalChanged, this,
            &JournalSearchWindow::searchWhenShown);
    // A new chart changes the names offered; fillAccountChooser keeps whatever account was typed.
    connect(&ledgerModel_, &LedgerModel::chartReplaced, this,
            &JournalSearchWindow::fillAccountChooser);
    connect(resultList_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The table line is turned into a journal position before it leaves the window.
        emit rowChosen(static_cast<int>(model_->positionAt(index.row())));
    });
    connect(printButton_, &QPushButton::clicked, this, &JournalSearchWindow::printResults);
    connect(xlsButton_, &QPushButton::clicked, this, &JournalSearchWindow::saveWorkbook);
    connect(pdfButton_, &QPushButton::clicked, this, &JournalSearchWindow::savePdf);
    connect(csvButton_, &QPushButton::clicked, this, &JournalSearchWindow::saveCsv);
}

JournalSearchWindow::~JournalSearchWindow() = default;

void JournalSearchWindow::buildLayout() {
    QGridLayout* conditions = buildConditions();
    buildResultList();
    status_ = window_parts::named<QLabel>("searchStatus");
    // Lets the user select and copy the status text.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QHBoxLayout* buttons = buildButtons();

    auto* column = new QVBoxLayout(this);
    column->addLayout(conditions);
    // Stretch factor 1 gives any extra height to the result list.
    column->addWidget(resultList_, 1);
    column->addWidget(status_);
    column->addLayout(buttons);
}

QGridLayout* JournalSearchWindow::buildConditions() {
    fromDateBox_ = dateBox("fromDateBox");
    toDateBox_ = dateBox("toDateBox");
    minAmountBox_ = window_parts::named<QLineEdit>("minAmountBox");
    maxAmountBox_ = window_parts::named<QLineEdit>("maxAmountBox");
    equipAmountBox(minAmountBox_);
    equipAmountBox(maxAmountBox_);
    accountChooser_ = accountChooser("accountChooser", 12);
    textBox_ = window_parts::named<QLineEdit>("textBox");
    limitToBytes(textBox_, kDescriptionBytes);
    partyBox_ = window_parts::named<QLineEdit>("partyBox");
    limitToBytes(partyBox_, kPartyWidth);

    auto* either = new QRadioButton(text("両方(&B)"));
    either->setObjectName(QStringLiteral("eitherSide"));
    auto* debit = new QRadioButton(text("借方(&J)"));
    debit->setObjectName(QStringLiteral("debitSide"));
    auto* credit = new QRadioButton(text("貸方(&K)"));
    credit->setObjectName(QStringLiteral("creditSide"));
    sides_ = new QButtonGroup(this);
    sides_->addButton(either, static_cast<int>(SearchSide::either));
    sides_->addButton(debit, static_cast<int>(SearchSide::debit));
    sides_->addButton(credit, static_cast<int>(SearchSide::credit));
    either->setChecked(true);
    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(either);
    sideRow->addWidget(debit);
    sideRow->addWidget(credit);
    sideRow->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addWidget(caption("日付 から(&D)", fromDateBox_), 0, 0);
    grid->addWidget(fromDateBox_, 0, 1);
    grid->addWidget(caption("まで(&T)", toDateBox_), 0, 2);
    grid->addWidget(toDateBox_, 0, 3);
    grid->addWidget(caption("金額 から(&M)", minAmountBox_), 1, 0);
    grid->addWidget(minAmountBox_, 1, 1);
    grid->addWidget(caption("まで(&X)", maxAmountBox_), 1, 2);
    grid->addWidget(maxAmountBox_, 1, 3);
    grid->addWidget(caption("勘定科目(&A)", accountChooser_), 2, 0);
    grid->addWidget(accountChooser_, 2, 1);
    grid->addLayout(sideRow, 2, 2, 1, 3);
    grid->addWidget(caption("適用(&S)", textBox_), 3, 0);
    grid->addWidget(textBox_, 3, 1, 1, 3);
    grid->addWidget(caption("取引先(&H)", partyBox_), 4, 0);
    grid->addWidget(partyBox_, 4, 1, 1, 3);
    grid->setColumnStretch(4, 1);
    return grid;
}

void JournalSearchWindow::buildResultList() {
    // Parented to the window, which deletes it.
    model_ = new JournalSearchModel(ledgerModel_, this);
    resultList_ = window_parts::named<QTableView>("resultList");
    resultList_->setModel(model_);
    resultList_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultList_->setAlternatingRowColors(true);
    resultList_->setWordWrap(false);
    resultList_->setAccessibleName(text("検索結果"));
    // Catches Enter in the list; see eventFilter.
    resultList_->installEventFilter(this);
    QHeaderView* lines = resultList_->verticalHeader();
    lines->setVisible(false);
    lines->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed row height from the font, so the list never measures its rows.
    lines->setDefaultSectionSize(resultList_->fontMetrics().height() + 6);
    // Widths from the font, not the contents: measuring 100,000 lines would cost a keystroke.
    const QFontMetrics metrics = resultList_->fontMetrics();
    const auto widthOf = [&metrics](const char* sample) {
        return metrics.horizontalAdvance(text(sample)) + 16;
    };
    // One sample per journal column, in column order. Each is measured and a fixed margin added,
    // so the widths never depend on the rows found.
    const int widths[] = {widthOf("0000/00/00"),         widthOf("あああああああああ"),
                          widthOf("000,000,000,000"),    widthOf("あああああああああ"),
                          widthOf("000,000,000,000"),    widthOf("ああああああああああああああ"),
                          widthOf("あああああああああ"), widthOf("000000000000000000")};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column) {
        resultList_->setColumnWidth(column, widths[column]);
    }
    // Wide enough to show all eight columns side by side, plus some room.
    resultList_->setMinimumWidth(std::accumulate(std::begin(widths), std::end(widths), 0) + 24);
    // Tall enough for twelve lines at the fixed row height.
    resultList_->setMinimumHeight(resultList_->verticalHeader()->defaultSectionSize() * 12);
}

QHBoxLayout* JournalSearchWindow::buildButtons() {
    printButton_ = button("印刷(&P)", "printButton");
    xlsButton_ = button("Excelで保存(&E)", "xlsSaveButton");
    pdfButton_ = button("PDFで保存(&F)", "pdfSaveButton");
    csvButton_ = button("CSVで保存(&V)", "csvSaveButton");
    QPushButton* closeButton = button("閉じる(&C)", "closeButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Enter in a box is no reason to print: no button is the default.
    for (QPushButton* each : {printButton_, xlsButton_, pdfButton_, csvButton_, closeButton}) {
        each->setAutoDefault(false);
        buttons->addWidget(each);
    }
    // Closing goes through QWidget::close, like the window's close box.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    return buttons;
}

void JournalSearchWindow::present() {
    window_parts::present(this);
    // Focus starts at the first condition each time the window is presented.
    fromDateBox_->setFocus();
}

void JournalSearchWindow::fillAccountChooser() {
    // The typed text is saved before clear and restored after, with signals blocked, so the refill
    // neither searches nor loses the condition.
    const QString typed = accountChooser_->currentText();
    const QSignalBlocker quiet(accountChooser_);
    accountChooser_->clear();
    accountChooser_->addItem(QString());
    for (const AccountRow& account : ledgerModel_.document().accounts()) {
        accountChooser_->addItem(QString::fromStdString(account.name));
    }
    // With no item current, the edit text is exactly what was typed, even when it matches a name
    // in the list.
    accountChooser_->setCurrentIndex(-1);
    accountChooser_->setEditText(typed);
}

JournalSearch JournalSearchWindow::conditions() const {
    JournalSearch search;
    search.fromDate = fromDateBox_->text().toStdString();
    search.toDate = toDateBox_->text().toStdString();
    search.minAmount = minAmountBox_->text().toStdString();
    search.maxAmount = maxAmountBox_->text().toStdString();
    search.account = accountChooser_->currentText().toStdString();
    // The button ids are the SearchSide values given in buildConditions, so the checked id
    // converts straight back. One button is always checked, because the first starts checked and a
    // QButtonGroup is exclusive by default.
    search.side = static_cast<SearchSide>(sides_->checkedId());
    search.text = textBox_->text().toStdString();
    search.party = partyBox_->text().toStdString();
    return search;
}

void JournalSearchWindow::searchWhenShown() {
    if (isVisible()) {
        search();
    } else {
        // A hidden window does not search; it only remembers that its results are out of date.
        stale_ = true;
    }
}

void JournalSearchWindow::showEvent(QShowEvent* event) {
    // Searches before the base show event, so the window opens with current results.
    if (stale_) search();
    QDialog::showEvent(event);
}

void JournalSearchWindow::search() {
    // Cleared first, because any search brings the results up to date, whatever triggered it.
    stale_ = false;
    auto outcome = searchJournal(ledgerModel_.document(), conditions());
    if (auto* refusal = std::get_if<SearchRefusal>(&outcome)) {
        // Typing a date or an amount passes through texts that are neither: said quietly here,
        // in a box only when the user asks for an output.
        refusal_ = std::move(*refusal);
        // An empty result, so the count is zero and the output buttons are turned off.
        result_ = {};
    } else {
        refusal_.reset();
        result_ = std::get<SearchResult>(std::move(outcome));
    }
    // Set only after result_ is final, so the table and the status show the same search.
    model_->setPositions(result_.positions);
    showStatus();
}

void JournalSearchWindow::showStatus() {
    // Output needs both no refusal and at least one row found.
    const bool found = !refusal_ && result_.count() > 0;
    for (QPushButton* each : {printButton_, xlsButton_, pdfButton_, csvButton_}) {
        each->setEnabled(found);
    }
    if (refusal_) {
        status_->setText(text(refusal_->notice.text));
        return;
    }
    // The count goes through formatAmount, just as the totals do.
    status_->setText(text(messages::kSearchStatus)
                         .arg(QString::fromStdString(formatAmount(*CurrencyValue::fromUnits(
                             static_cast<std::int64_t>(result_.count())))))
                         .arg(shownSum(result_.debitTotal), shownSum(result_.creditTotal)));
}

bool JournalSearchWindow::readyToOutput() {
    // Searches again, so the output matches the boxes as they are now, even when the results were
    // marked stale.
    search();
    if (!refusal_) return true;
    QLineEdit* const boxes[] = {fromDateBox_, toDateBox_, minAmountBox_, maxAmountBox_};
    messageBoxes_.tell(refusal_->notice);
    // The refusal's field indexes these four boxes in this order, and focus goes to the box it
    // names.
    boxes[static_cast<int>(refusal_->field)]->setFocus();
    return false;
}

void JournalSearchWindow::printResults() {
    if (!readyToOutput()) return;
    const std::optional<std::string> printer = askForPrinter(services_, this);
    // No printer means the user cancelled the choice, so nothing is printed.
    if (!printer) return;
    const LedgerDocument& document = ledgerModel_.document();
    // Uses the positions that readyToOutput has just refreshed.
    runOneSheet(services_, messageBoxes_, searchResultSheet(document, result_.positions),
                PrintOn{*printer});
}

void JournalSearchWindow::saveWorkbook() {
    if (!readyToOutput()) return;
    const LedgerDocument& document = ledgerModel_.document();
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, this, xlsFiles(),
                       document.currentPath(), text(reportEntry(ReportKind::searchResult).xlsName));
    if (!path) return;
    const bool saved = runOneSheet(services_, messageBoxes_,
                                   searchResultSheet(document, result_.positions), SaveTo{*path});
    // The saved message appears only when runOneSheet reports success.
    if (saved) messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
}

void JournalSearchWindow::savePdf() {
    if (!readyToOutput()) return;
    const LedgerDocument& document = ledgerModel_.document();
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, this, pdfFiles(),
                       document.currentPath(), text(reportEntry(ReportKind::searchResult).pdfName));
    if (!path) return;
    const bool saved =
        runOneSheet(services_, messageBoxes_, searchResultSheet(document, result_.positions),
                    ExportPdfTo{*path});
    if (saved) messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
}

void JournalSearchWindow::saveCsv() {
    if (!readyToOutput()) return;
    const LedgerDocument& document = ledgerModel_.document();
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, this, csvFiles(),
                       document.currentPath(), text(reportEntry(ReportKind::searchResult).csvName));
    if (!path) return;
    try {
        // Written beside the target and renamed over it once whole: a failure leaves any file
        // of that name as it was.
        OutputFile file(*path);
        {
            // Binary keeps the bytes exactly as writeCsv writes them, and trunc empties the
            // temporary file first.
            std::ofstream out(file.path(), std::ios::binary | std::ios::trunc);
            // Warnings are collected here and never shown.
            std::ostringstream noWarnings;
            reportEntry(ReportKind::searchResult)
                .writeCsv(JournalRowsReport{result_.positions}, document, out, noWarnings);
            // Closed before the check, so a failure while flushing still counts as a failed write.
            out.close();
            if (!out) throw SpreadsheetError(SpreadsheetFailure::cannotWrite, *path);
        }
        // Reached only when the stream closed without error; a throw before this point skips the
        // commit.
        file.commit();
    } catch (const SpreadsheetError& error) {
        messageBoxes_.tell(noticeFor(error));
        return;
    }
    messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
}

void JournalSearchWindow::chooseCurrentLine() {
    const QModelIndex current = resultList_->currentIndex();
    // With no current line, Enter does nothing.
    if (!current.isValid()) return;
    emit rowChosen(static_cast<int>(model_->positionAt(current.row())));
}

bool JournalSearchWindow::eventFilter(QObject* watched, QEvent* event) {
    // In the list Enter opens the current line, as a double click does.
    if (watched == resultList_ && isEnter(event)) {
        chooseCurrentLine();
        // Consumed, so the list does not also act on Enter.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tallyleaf
