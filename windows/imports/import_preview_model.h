// The lines of a statement as an import would book them, for the 取り込み window's table: each
// line's state and where its counter account came from, with the columns the user corrects.
#pragma once

#include <QAbstractTableModel>

#include <cstddef>

#include "bankimport/import_preview.h"

namespace tallyleaf {

class ImportPreviewModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column : int {
        includeColumn,  // 取込: a check box, never for a duplicate
        lineColumn,
        dateColumn,
        statementDescriptionColumn,
        paidOutColumn,
        paidInColumn,
        counterAccountColumn,  // editable from here to descriptionColumn
        partyColumn,
        taxCodeColumn,
        descriptionColumn,  // 適用 as booked
        stateColumn,
        basisColumn,
        columnCount_
    };

    // The chart of `document` decides which counter accounts are taken and their 税区分.
    explicit ImportPreviewModel(const LedgerDocument& document, QObject* parent = nullptr);

    void setPreview(bankimport::ImportPreview preview);
    const bankimport::ImportPreview& preview() const { return preview_; }
    // Changes the lines in place (applyRulesAgain), then shows them all again.
    template <typename Change>
    void changeLines(Change&& change) {
        change(preview_);
        emitAllChanged();
    }

    // The lines 取り込む books, those of them sent to a suspense account, and the duplicates.
    std::size_t includedCount() const;
    std::size_t needsReviewCount() const;
    std::size_t duplicateCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A correction makes the line the user's (Basis::user); a counter account that the chart
    // lacks, or a 税区分 that is no label, is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A line was checked, unchecked or corrected.
    void linesEdited();

private:
    void emitAllChanged();

    const LedgerDocument& document_;
    bankimport::ImportPreview preview_;
};

// The state word of a line (新規, 重複, 手入力と一致, 要確認, 除外) and of its basis.
QString stateText(const bankimport::PreviewLine& line);
QString basisText(bankimport::Basis basis);

}  // namespace tallyleaf
