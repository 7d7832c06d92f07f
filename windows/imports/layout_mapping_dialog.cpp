/*
 * Builds the dialog that turns the first records of a statement file with an unrecognised header
 * into a bankimport::StatementLayout. showFor fills a table of the records and a header-line
 * chooser, and guesses the header line. Choosing a header line, from the chooser or by clicking
 * the table, refills each role's column chooser from that record's fields and guesses columns from
 * their headings. In every column chooser, entry 0 means no column, so the chooser's index is the
 * column number plus one. accept checks the result through layout() and either warns and stays
 * open, or closes and emits layoutMapped.
 */
#include "windows/imports/layout_mapping_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "bankimport/import_messages.h"
#include "ui/message_boxes.h"
#include "ui/utf8_text.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using bankimport::ColumnRole;
namespace importText = bankimport::messages;

// How the dialog asks for each part of a line, in LayoutMappingDialog::kRoles' order.
struct RoleChoice {
    // Shown beside the chooser; the & marks its keyboard mnemonic.
    const char* caption;
    const char* objectName;
    // Words of the headings that banks and card companies give the column.
    std::initializer_list<std::string_view> headings;
};
// Entries must follow LayoutMappingDialog::kRoles' order, because roleIndex finds a role's entry
// by its position in kRoles; the static_assert checks only that the counts agree.
const RoleChoice kRoleChoices[] = {
    {"日付(&D)", "dateColumnChooser", {"日付", "取引日", "利用日", "年月日", "お取引日"}},
    {"摘要(&T)", "descriptionColumnChooser", {"摘要", "内容", "店名", "利用先", "取引先", "明細"}},
    {"メモ(&M)", "memoColumnChooser", {"メモ", "備考"}},
    {"出金(&O)", "paidOutColumnChooser", {"出金", "支払", "引出", "引落", "利用金額"}},
    {"入金(&I)", "paidInColumnChooser", {"入金", "預入", "預り", "預かり"}},
    {"入出金(&S)", "signedAmountColumnChooser", {"入出金", "取引金額"}},
    {"残高(&Z)", "balanceColumnChooser", {"残高"}},
    {"番号(&G)", "rowIdColumnChooser", {"番号", "No"}},
};
static_assert(std::size(kRoleChoices) == LayoutMappingDialog::kRoles.size());

// Position of role in kRoles. The role must be one of kRoles, or the result equals kRoles.size()
// and is out of range for both arrays.
std::size_t roleIndex(ColumnRole role) {
    const auto& roles = LayoutMappingDialog::kRoles;
    return static_cast<std::size_t>(std::find(roles.begin(), roles.end(), role) - roles.begin());
}

QString recordSummary(const CsvRecord& record) {
    QStringList fields;
    for (const std::string& field : record.fields) fields << text(field);
    return QStringLiteral("%1: %2").arg(record.line).arg(fields.join(QStringLiteral(", ")));
}

}  // namespace

LayoutMappingDialog::LayoutMappingDialog(MessageBoxes& messageBoxes, QWidget* parent)
    : QDialog(parent), messageBoxes_(messageBoxes) {
    setObjectName(QStringLiteral("LayoutMappingDialog"));
    setWindowTitle(text("明細の形式"));
    // Window-modal: it blocks only the import window that owns it, not the rest of the
    // application.
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);

    recordTable_ = window_parts::named<QTableWidget>("recordTable");
    recordTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recordTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    recordTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    recordTable_->setWordWrap(false);
    recordTable_->setAccessibleName(text("ファイルの先頭"));
    recordTable_->setMinimumSize(640, 200);
    recordTable_->horizontalHeader()->setStretchLastSection(true);

    headerLineChooser_ = window_parts::named<QComboBox>("headerLineChooser");
    headerLineChooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    headerLineChooser_->setMinimumContentsLength(40);

    auto* roles = new QGridLayout;
    // Two roles per grid row, each taking a caption column and a chooser column: for example, i =
    // 5 goes to row 2, columns 2 and 3.
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        auto* chooser = window_parts::named<QComboBox>(kRoleChoices[i].objectName);
        chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        chooser->setMinimumContentsLength(12);
        columnChoosers_[i] = chooser;
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        roles->addWidget(window_parts::caption(kRoleChoices[i].caption, chooser), row, column);
        roles->addWidget(chooser, row, column + 1);
    }
    // Only the two chooser columns widen with the dialog.
    roles->setColumnStretch(1, 1);
    roles->setColumnStretch(3, 1);

    nameBox_ = window_parts::named<QLineEdit>("layoutNameBox");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("mappingButtons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(window_parts::caption("見出しの行(&H)", headerLineChooser_));
    headerRow->addWidget(headerLineChooser_, 1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(window_parts::caption("形式名(&N)", nameBox_));
    nameRow->addWidget(nameBox_, 1);

    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(text(
        "この明細の形式はわかりません。見出しの行と、各項目がどの列にあるかを選んでください。")));
    column->addWidget(recordTable_, 1);
    column->addLayout(headerRow);
    column->addLayout(roles);
    column->addLayout(nameRow);
    column->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &LayoutMappingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LayoutMappingDialog::reject);
    // An index of -1 comes from a cleared chooser. The column choosers are filled before guessing,
    // because guessColumns selects entries in those lists.
    connect(headerLineChooser_, &QComboBox::currentIndexChanged, this, [this](int record) {
        if (record < 0) return;
        recordTable_->selectRow(record);
        fillColumnChoosers();
        guessColumns();
    });
    // Clicking any cell of a record makes that record the header line.
    connect(recordTable_, &QTableWidget::cellClicked, this,
            [this](int record, int) { chooseHeaderLine(record); });
}

void LayoutMappingDialog::showFor(std::vector<CsvRecord> records,
                                  std::vector<bankimport::StatementLayout> userLayouts) {
    records_ = std::move(records);
    userLayouts_ = std::move(userLayouts);
    nameBox_->clear();
    fillRecordTable();
    {
        // With signals blocked, neither clear() nor the first addItem, which makes index 0
        // current, runs the currentIndexChanged handler against a half-filled list.
        const QSignalBlocker quiet(headerLineChooser_);
        headerLineChooser_->clear();
        for (const CsvRecord& record : records_) headerLineChooser_->addItem(recordSummary(record));
    }
    // The header is the first record as wide as the widest: the lines about the account above
    // it are shorter.
    std::size_t widest = 0;
    for (const CsvRecord& record : records_) widest = std::max(widest, record.fields.size());
    // For example, records with 2, 2, 7 and 7 fields make record 2 the header. The result is -1
    // only when there are no records.
    const auto header = std::find_if(records_.begin(), records_.end(),
                                     [widest](const auto& r) { return r.fields.size() == widest; });
    chooseHeaderLine(header == records_.end() ? -1 : static_cast<int>(header - records_.begin()));
    // open() returns at once; the outcome arrives later through accept and layoutMapped.
    open();
    nameBox_->setFocus();
}

// The table is as wide as the widest record, and shorter records leave their trailing cells empty.
// Row headers show each record's line in the file, not its position in the table.
void LayoutMappingDialog::fillRecordTable() {
    std::size_t widest = 0;
    for (const CsvRecord& record : records_) widest = std::max(widest, record.fields.size());
    recordTable_->clear();
    recordTable_->setRowCount(static_cast<int>(records_.size()));
    recordTable_->setColumnCount(static_cast<int>(widest));
    QStringList lines;
    for (std::size_t r = 0; r < records_.size(); ++r) {
        lines << QString::number(records_[r].line);
        for (std::size_t c = 0; c < records_[r].fields.size(); ++c) {
            recordTable_->setItem(static_cast<int>(r), static_cast<int>(c),
                                  new QTableWidgetItem(text(records_[r].fields[c])));
        }
    }
    recordTable_->setVerticalHeaderLabels(lines);
    recordTable_->resizeColumnsToContents();
}

// Choosing the index that is already current emits no currentIndexChanged, so this path refills
// and guesses directly. After showFor, index 0 is already current because signals were blocked
// while the list was built, so a guessed header of 0 takes this path.
void LayoutMappingDialog::chooseHeaderLine(int record) {
    if (headerLineChooser_->currentIndex() == record) {
        fillColumnChoosers();
        guessColumns();
        recordTable_->selectRow(record);
        return;
    }
    // A different index goes through the chooser's signal handler, which selects the row, refills
    // the choosers and guesses.
    headerLineChooser_->setCurrentIndex(record);
}

// Entry c + 1 is shown as "c+1: heading": for example, field 0, headed "日付", appears as "1: 日付" at
// index 1. When no header is chosen, only the no-column entry remains.
void LayoutMappingDialog::fillColumnChoosers() {
    const int record = headerLineChooser_->currentIndex();
    for (QComboBox* chooser : columnChoosers_) {
        const QSignalBlocker quiet(chooser);
        chooser->clear();
        chooser->addItem(text(importText::kMappingNoColumn));
        if (record < 0) continue;
        const std::vector<std::string>& fields = records_[static_cast<std::size_t>(record)].fields;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            chooser->addItem(QStringLiteral("%1: %2").arg(c + 1).arg(text(fields[c])));
        }
    }
}

// Takes the roles in the order below. Each role is first reset to none, then given the first
// column not yet taken whose heading contains one of its words; taken keeps one column from
// serving two roles. A heading such as "入出金" goes to the signed amount, and the paid-out and
// paid-in roles then skip it.
void LayoutMappingDialog::guessColumns() {
    const int record = headerLineChooser_->currentIndex();
    if (record < 0) return;
    const std::vector<std::string>& fields = records_[static_cast<std::size_t>(record)].fields;
    std::vector<bool> taken(fields.size(), false);
    // 入出金 before 出金 and 入金, whose words it holds.
    const ColumnRole order[] = {ColumnRole::date,    ColumnRole::balance, ColumnRole::signedAmount,
                                ColumnRole::paidOut, ColumnRole::paidIn,  ColumnRole::description,
                                ColumnRole::memo,    ColumnRole::rowId};
    for (const ColumnRole role : order) {
        // Without this reset, a role that no heading names would keep its guess from the previous
        // header line.
        chooseColumn(role, -1);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (taken[c]) continue;
            const auto& words = kRoleChoices[roleIndex(role)].headings;
            const bool named = std::any_of(words.begin(), words.end(), [&](std::string_view w) {
                return fields[c].find(w) != std::string::npos;
            });
            if (!named) continue;
            taken[c] = true;
            chooseColumn(role, static_cast<int>(c));
            break;
        }
    }
}

QComboBox* LayoutMappingDialog::chooserOf(ColumnRole role) const {
    return columnChoosers_[roleIndex(role)];
}

void LayoutMappingDialog::chooseColumn(ColumnRole role, int column) {
    chooserOf(role)->setCurrentIndex(column + 1);
}

// Index 0, the no-column entry, gives -1.
int LayoutMappingDialog::chosenColumn(ColumnRole role) const {
    return chooserOf(role)->currentIndex() - 1;
}

// Checks run in a fixed order and only the first failure is returned: date, description, money,
// header line, a column shared by two roles, then the name. For example, choosing date and signed
// amount but no description gives kMappingNeedsDescription.
std::variant<bankimport::StatementLayout, const char*> LayoutMappingDialog::layout() const {
    const auto chosen = [this](ColumnRole role) { return chosenColumn(role) >= 0; };
    if (!chosen(ColumnRole::date)) return importText::kMappingNeedsDate;
    if (!chosen(ColumnRole::description)) return importText::kMappingNeedsDescription;
    // Either of paid-out or paid-in is enough on its own; mixing them with a signed amount is
    // refused.
    const bool outAndIn = chosen(ColumnRole::paidOut) || chosen(ColumnRole::paidIn);
    if (!outAndIn && !chosen(ColumnRole::signedAmount)) return importText::kMappingNeedsMoney;
    if (outAndIn && chosen(ColumnRole::signedAmount)) return importText::kMappingMoneyTwice;

    const int record = headerLineChooser_->currentIndex();
    // When no header is chosen, the choosers hold only the no-column entry, so the date check
    // above has already failed. This guard only keeps the records_ index below valid.
    if (record < 0) return importText::kMappingNeedsDate;
    bankimport::StatementLayout made;
    made.header = records_[static_cast<std::size_t>(record)].fields;
    // columns runs parallel to header, one role per heading, with every column starting as none.
    made.columns.assign(made.header.size(), ColumnRole::none);
    for (const ColumnRole role : kRoles) {
        const int column = chosenColumn(role);
        if (column < 0) continue;
        ColumnRole& slot = made.columns[static_cast<std::size_t>(column)];
        // For example, date and memo both set to column 0.
        if (slot != ColumnRole::none) return importText::kMappingColumnTwice;
        slot = role;
    }

    made.name = nameBox_->text().trimmed().toStdString();
    if (made.name.empty()) return importText::kMappingNeedsName;
    // The name is compared with userLayouts_, the layouts showFor was given.
    if (bankimport::isLayoutName(userLayouts_, made.name)) return importText::kMappingNameTaken;
    return made;
}

void LayoutMappingDialog::accept() {
    auto made = layout();
    // Compares message pointers, not texts, so this works only because layout() returns these same
    // constants.
    if (const char* const* missing = std::get_if<const char*>(&made)) {
        messageBoxes_.tell(text(*missing), MessageIcon::warning);
        // The name is the last thing asked; the rest is said by the message.
        if (*missing == importText::kMappingNeedsName ||
            *missing == importText::kMappingNameTaken) {
            nameBox_->setFocus();
        }
        return;
    }
    // The dialog closes before the signal goes out. StatementImportWindow::layoutMapped reads the
    // file again, and if the header is still unknown, showFor may open this dialog again.
    QDialog::accept();
    emit layoutMapped(std::get<bankimport::StatementLayout>(made));
}

}  // namespace tallyleaf
