// A read-only model over the lines of a report, each line a struct of texts and each column one
// of its fields. The lines are held as computed, so that a ledger of thousands of lines shows at
// once and the spreadsheet outputs read back exactly what is shown.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <QVariant>

#include <string>
#include <utility>
#include <vector>

#include "ui/utf8_text.h"

namespace tallyleaf {

template <typename Line>
struct ReportColumn {
    const char* heading;  // UTF-8
    std::string Line::*field;
    Qt::Alignment alignment;
};

template <typename Line>
class ReportListModel final : public QAbstractTableModel {
public:
    explicit ReportListModel(std::vector<ReportColumn<Line>> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const ReportColumn<Line>& column = columns_[static_cast<std::size_t>(index.column())];
        if (role == Qt::DisplayRole) {
            return QString::fromStdString(lines_[static_cast<std::size_t>(index.row())].*
                                          column.field);
        }
        if (role == Qt::TextAlignmentRole) return alignmentOf(column);
        if (role == Qt::FontRole && emphasised_ &&
            emphasised_(lines_[static_cast<std::size_t>(index.row())])) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }

    // Lines for which `emphasised` holds are shown in bold, such as a report's total lines.
    void setEmphasis(bool (*emphasised)(const Line&)) { emphasised_ = emphasised; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 ||
            section >= static_cast<int>(columns_.size())) {
            return {};
        }
        const ReportColumn<Line>& column = columns_[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) return text(column.heading);
        // A heading stands over its column's texts, as in a report-style list.
        if (role == Qt::TextAlignmentRole) return alignmentOf(column);
        return {};
    }

    void setLines(std::vector<Line> lines) {
        beginResetModel();
        lines_ = std::move(lines);
        endResetModel();
    }
    void clear() { setLines({}); }
    const std::vector<Line>& lines() const { return lines_; }

private:
    static QVariant alignmentOf(const ReportColumn<Line>& column) {
        return (column.alignment | Qt::AlignVCenter).toInt();
    }

    std::vector<ReportColumn<Line>> columns_;
    std::vector<Line> lines_;
    bool (*emphasised_)(const Line&) = nullptr;
};

}  // namespace tallyleaf
