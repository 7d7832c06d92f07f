/*
 * Shows a bankimport::ImportPreview as a flat Qt table with one row per preview line, and applies
 * the user's corrections to it. setPreview replaces the whole preview with a model reset.
 * changeLines, declared in the header, edits the lines in place, and emitAllChanged then repaints
 * every cell. setData applies one correction at a time: it checks the new value against
 * document_'s chart or the tax labels, marks the line Basis::user, repaints that row and emits
 * linesEdited. Duplicate lines stay read-only throughout: flags gives them no check box or editor,
 * and setData refuses them.
 */
#include "windows/imports/import_preview_model.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "bankimport/import_messages.h"
#include "ledger/conversions.h"
#include "ledger/currency_value.h"
#include "ledger/journal.h"
#include "tax/registration_number.h"
#include "tax/tax_defaults.h"
#include "ui/utf8_text.h"

namespace tallyleaf {
namespace {

using bankimport::Basis;
using bankimport::LineState;
using bankimport::PreviewLine;
namespace importText = bankimport::messages;

// Lines sent to a suspense account, for the user to look at.
const QColor kNeedsReviewTint(255, 236, 179);

// A zero amount gives an empty cell, so each line shows only its paid-out or its paid-in side. If
// CurrencyValue::fromUnits yields nothing, the plain integer is shown instead.
QString yen(std::int64_t amount) {
    if (amount == 0) return {};
    const auto value = CurrencyValue::fromUnits(amount);
    return value ? text(formatAmount(*value)) : QString::number(amount);
}

// Relies on the Column enum's order: the four columns from counterAccountColumn through
// descriptionColumn are editable, so a column inserted between them would become editable too.
bool isEditableColumn(int column) {
    return column >= ImportPreviewModel::counterAccountColumn &&
           column <= ImportPreviewModel::descriptionColumn;
}

}  // namespace

// A duplicate or matchesTyped state decides the text on its own; only a newRow line goes on to the
// inclusion and review checks below.
QString stateText(const PreviewLine& line) {
    switch (line.state) {
        case LineState::duplicate:
            return text(importText::kStateDuplicate);
        case LineState::matchesTyped:
            return text(importText::kStateMatchesTyped);
        case LineState::newRow:
            break;
    }
    // Exclusion is tested before review, so an unchecked line that also needs review shows the
    // excluded text.
    if (!line.included) return text(importText::kStateExcluded);
    if (line.needsReview()) return text(importText::kStateNeedsReview);
    return text(importText::kStateNew);
}

QString basisText(Basis basis) {
    switch (basis) {
        case Basis::rule:
            return text(importText::kBasisRule);
        case Basis::learned:
            return text(importText::kBasisLearned);
        case Basis::undecided:
            return text(importText::kBasisUndecided);
        case Basis::user:
            return text(importText::kBasisUser);
    }
    // Reached only when basis holds a value outside the four enumerators; the cell is then empty.
    return {};
}

ImportPreviewModel::ImportPreviewModel(const LedgerDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

// A reset rather than per-row signals, because the new preview may have a different number of
// lines; views drop their open editors and indexes.
void ImportPreviewModel::setPreview(bankimport::ImportPreview preview) {
    beginResetModel();
    preview_ = std::move(preview);
    endResetModel();
}

// changeLines never changes the row count, so one dataChanged over the whole rectangle is enough.
// The empty guard avoids asking for index(-1, ...).
void ImportPreviewModel::emitAllChanged() {
    if (preview_.lines.empty()) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

// Duplicates are left out even when their included flag is set, which matches the check box that
// data() shows for them.
std::size_t ImportPreviewModel::includedCount() const {
    return static_cast<std::size_t>(
        std::count_if(preview_.lines.begin(), preview_.lines.end(), [](const PreviewLine& line) {
            return line.included && line.state != LineState::duplicate;
        }));
}

// Counts only checked lines; the line's state is not tested here.
std::size_t ImportPreviewModel::needsReviewCount() const {
    return static_cast<std::size_t>(
        std::count_if(preview_.lines.begin(), preview_.lines.end(),
                      [](const PreviewLine& line) { return line.included && line.needsReview(); }));
}

std::size_t ImportPreviewModel::duplicateCount() const {
    return static_cast<std::size_t>(
        std::count_if(preview_.lines.begin(), preview_.lines.end(),
                      [](const PreviewLine& line) { return line.state == LineState::duplicate; }));
}

// The table is flat: a valid parent has no children.
int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(preview_.lines.size());
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    // Out-of-range rows give an empty QVariant for every role.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PreviewLine& line = preview_.lines[static_cast<std::size_t>(index.row())];
    const int column = index.column();

    // The check state is derived, not stored: a duplicate always shows unchecked, whatever its
    // included flag holds.
    if (role == Qt::CheckStateRole && column == includeColumn) {
        const bool booked = line.included && line.state != LineState::duplicate;
        return booked ? Qt::Checked : Qt::Unchecked;
    }
    // The tint covers every cell of a checked line that needs review. Duplicates get dimmed text
    // through a different role, so both effects can apply to one row.
    if (role == Qt::BackgroundRole && line.included && line.needsReview()) {
        return QBrush(kNeedsReviewTint);
    }
    if (role == Qt::ForegroundRole && line.state == LineState::duplicate) {
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    }
    // Right-aligns the line number and both amount columns; every other column is left-aligned.
    if (role == Qt::TextAlignmentRole) {
        const bool number =
            column == lineColumn || column == paidOutColumn || column == paidInColumn;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    // Display and Edit share the same text, so an editor opens on exactly what the cell shows,
    // such as an account name or a tax label.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};

    switch (column) {
        case lineColumn:
            return QString::number(line.line.line);
        case dateColumn:
            return text(line.line.date);
        case statementDescriptionColumn:
            return text(line.line.description);
        case paidOutColumn:
            return yen(line.line.paidOut);
        case paidInColumn:
            return yen(line.line.paidIn);
        case counterAccountColumn:
            return text(line.counterAccount);
        case partyColumn:
            return text(line.party);
        case taxCodeColumn:
            return text(taxCodeLabel(line.taxCode));
        case descriptionColumn:
            return text(line.description);
        case stateColumn:
            return stateText(line);
        case basisColumn:
            // The books decided a duplicate's accounts, not a proposal.
            return line.state == LineState::duplicate ? QString() : basisText(line.basis);
        default:
            return {};
    }
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Must keep the Column enum's order; the array's size is tied to columnCount_.
    static const char* const headings[columnCount_] = {"取込",   "行",   "日付",     "摘要",
                                                       "出金",   "入金", "相手科目", "取引先",
                                                       "税区分", "適用", "状態",     "根拠"};
    if (section < 0 || section >= columnCount_) return {};
    return text(headings[section]);
}

// Gives a duplicate only enabled and selectable; every other line gets a check box in the include
// column and an editor in the four editable columns.
Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const PreviewLine& line = preview_.lines[static_cast<std::size_t>(index.row())];
    // What the books hold already is booked once: neither checked nor corrected.
    if (line.state == LineState::duplicate) return flags;
    if (index.column() == includeColumn) flags |= Qt::ItemIsUserCheckable;
    if (isEditableColumn(index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

// An unchanged value returns true without emitting anything and without touching the basis, so
// re-entering the same text does not turn a rule's proposal into the user's.
bool ImportPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount()) return false;
    PreviewLine& line = preview_.lines[static_cast<std::size_t>(index.row())];
    if (line.state == LineState::duplicate) return false;

    if (index.column() == includeColumn) {
        if (role != Qt::CheckStateRole) return false;
        // Any state other than Checked, partial included, counts as unchecked.
        line.included = value.value<Qt::CheckState>() == Qt::Checked;
    } else {
        if (role != Qt::EditRole || !isEditableColumn(index.column())) return false;
        const std::string typed = value.toString().toStdString();
        switch (index.column()) {
            case counterAccountColumn: {
                // A name the chart does not hold is refused, and the line keeps its previous
                // account.
                const AccountRow* account = document_.findAccountByName(typed);
                if (account == nullptr) return false;
                // Choosing the same account again keeps a tax code the user may have set by hand
                // on this line.
                if (typed == line.counterAccount) return true;
                line.counterAccount = typed;
                // As the entry area proposes it: the account's own 税区分.
                line.taxCode =
                    effectiveTaxCode(account->attributes, account->name, account->class1);
                break;
            }
            case partyColumn:
                if (typed == line.party) return true;
                line.party = typed;
                // As the entry area fills it: the number the journal last gave the counterparty.
                if (const auto parties = lastRegistrationNumbers(document_.journal());
                    parties.contains(typed)) {
                    line.registrationNumber = parties.at(typed);
                } else {
                    line.registrationNumber.clear();
                }
                break;
            case taxCodeColumn: {
                // Only labels that taxCodeFromLabel knows are accepted, the same labels the tax
                // code editor offers.
                const std::optional<TaxCode> code = taxCodeFromLabel(typed);
                if (!code) return false;
                if (*code == line.taxCode) return true;
                line.taxCode = *code;
                break;
            }
            case descriptionColumn:
                if (typed == line.description) return true;
                line.description = typed;
                break;
        }
        // Every effective edit makes the line the user's and drops its rule. StatementImportWindow
        // keeps Basis::user lines as corrections across later re-reads.
        line.basis = Basis::user;
        line.rule.reset();
    }
    // The whole row is repainted, not just the cell, because an account change also changes the
    // tax code, and every edit changes the basis column.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount_ - 1));
    // Lets the window record the correction and recount its totals.
    emit linesEdited();
    return true;
}

}  // namespace tallyleaf
