// The widths of the journal list's columns: wide enough for the longest account name of the chart,
// the widest amount and the longest 取引先 of the journal, refitted when a ledger is opened or the
// chart changes.
// The user may still resize them; a text that a column cuts shows whole as a tip.
#pragma once

#include <QObject>

class QTableView;

namespace tallyleaf {

class LedgerModel;
struct JournalChange;

class JournalColumns final : public QObject {
    Q_OBJECT

public:
    // Sizes the columns of `list`, whose model shows the ledger model's journal; lives as long as
    // `list`.
    JournalColumns(QTableView* list, const LedgerModel& ledgerModel);

private:
    void fitAccountColumns();
    void fitAmountColumns();
    void fitPartyColumn();
    // A row added does not refit the whole journal: it only widens the amounts for itself.
    void followJournal(const JournalChange& change);
    void setAmountWidth(int width);
    void setPartyWidth(int width);

    QTableView* list_;
    const LedgerModel& ledgerModel_;
    int amountWidth_ = 0;
    int partyWidth_ = 0;
};

}  // namespace tallyleaf
