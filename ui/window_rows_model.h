// A read-only model over a report's window rows (the catalogue's `WindowRows`): its columns with
// their headings and alignments, rows of texts, and the rows shown bold.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <QVariant>

#include <utility>

#include "reports/report_catalogue.h"
#include "ui/utf8_text.h"

namespace tallyleaf {

// Holds the rows exactly as given. show() replaces them whole, so the window shows the same texts
// that its owner reads back through shown().
class WindowRowsModel final : public QAbstractTableModel {
public:
    explicit WindowRowsModel(WindowRows shown, QObject* parent = nullptr)
        : QAbstractTableModel(parent), shown_(std::move(shown)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat: only the invalid root index has rows.
        return parent.isValid() ? 0 : static_cast<int>(shown_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown_.columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const auto row = static_cast<std::size_t>(index.row());
        const auto column = static_cast<std::size_t>(index.column());
        // Nothing here checks bounds. Every row must hold a text for each of the columns.
        if (role == Qt::DisplayRole) return QString::fromStdString(shown_.rows[row][column]);
        if (role == Qt::TextAlignmentRole) return alignmentOf(column);
        // The emphasised list may be shorter than the rows; any row past its end is drawn plain.
        if (role == Qt::FontRole && row < shown_.emphasised.size() && shown_.emphasised[row]) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // columnCount() is called with its default invalid parent, so it gives the real number of
        // columns.
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        const auto column = static_cast<std::size_t>(section);
        if (role == Qt::DisplayRole) return text(shown_.columns[column].heading);
        // A heading stands over its column's texts, as in a report-style list.
        if (role == Qt::TextAlignmentRole) return alignmentOf(column);
        return {};
    }

    void show(WindowRows shown) {
        // The reset around the swap makes attached views drop their old indexes and read
        // everything again.
        beginResetModel();
        shown_ = std::move(shown);
        endResetModel();
    }
    const WindowRows& shown() const { return shown_; }

private:
    // CellAlignment::centre gives AlignHCenter and right gives AlignRight. Any other value stays
    // AlignLeft, and all of them are centred vertically. The int form is what the alignment role
    // is read as.
    QVariant alignmentOf(std::size_t column) const {
        Qt::Alignment alignment = Qt::AlignLeft;
        if (shown_.columns[column].alignment == CellAlignment::centre) {
            alignment = Qt::AlignHCenter;
        }
        if (shown_.columns[column].alignment == CellAlignment::right) alignment = Qt::AlignRight;
        return (alignment | Qt::AlignVCenter).toInt();
    }

    WindowRows shown_;
};

}  // namespace tallyleaf
