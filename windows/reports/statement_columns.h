// Column widths of the statement windows, from the longest text a column holds.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace tallyleaf::statement_columns {

// An account name at its limit: fifteen full-width characters.
inline QString longestAccountName() { return QString(15, QChar(0x3042)); }
inline QString longestAmount() { return QStringLiteral("-999,999,999,999"); }

inline int widthFor(const QFontMetrics& metrics, const QString& longest) {
    return metrics.horizontalAdvance(longest) + 16;
}

}  // namespace tallyleaf::statement_columns
