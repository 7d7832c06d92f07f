// The main window's status bar: how many rows the journal has, the ledger's fiscal year, and when
// the ledger was last saved (in this session, or else the time of the file that was opened).
#pragma once

#include <QDateTime>
#include <QObject>

class QLabel;
class QStatusBar;

namespace tallyleaf {

class Clock;
class LedgerModel;

class LedgerStatusBar final : public QObject {
    Q_OBJECT

public:
    // Fills `bar` and keeps it up to date with the ledger model; lives as long as `bar`.
    LedgerStatusBar(QStatusBar* bar, const LedgerModel& ledgerModel, const Clock& clock);

private:
    void showJournalCount();
    void showFiscalYear();
    void showLastSave();
    // A ledger just opened was last saved when its file was written; a new one never was.
    void takeSaveTimeFromFile();

    const LedgerModel& ledgerModel_;
    const Clock& clock_;
    QLabel* journalCount_;
    QLabel* fiscalYear_;
    QLabel* lastSave_;
    QDateTime lastSaveTime_;  // invalid: never saved
};

}  // namespace tallyleaf
