/*
 * Adds three labels to the status bar and refreshes each one on a ledger model signal.
 * journalChanged updates the journal count and companyChanged updates the fiscal year. The last
 * save time is reset by documentReplaced and saved, and also when the current path becomes empty.
 * The constructor fills all three once. lastSaveTime_ is the only state kept: the slots set it,
 * and showLastSave only reads it.
 */
#include "workspace/ledger_status_bar.h"

#include <QLabel>
#include <QStatusBar>

#include "ledger/conversions.h"
#include "ui/clock.h"
#include "ui/ledger_model.h"
#include "ui/utf8_text.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf {
namespace {

// addWidget reparents the label to the bar, so labels appear left to right in the order they are
// created; the member initializers create them in declaration order.
QLabel* statusLabel(QStatusBar* bar, const char* objectName) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    // Room between the parts, which have no separator of their own.
    label->setContentsMargins(4, 0, 16, 0);
    bar->addWidget(label);
    return label;
}

// Empty texts hide their place, so that no separator stands alone.
void showOrHide(QLabel* label, const QString& shown) {
    label->setText(shown);
    label->setVisible(!shown.isEmpty());
}

// The value goes into the message's lowest-numbered % placeholder.
QString withValue(const char* message, const QString& value) { return text(message).arg(value); }

}  // namespace

LedgerStatusBar::LedgerStatusBar(QStatusBar* bar, const LedgerModel& ledgerModel,
                                 const Clock& clock)
    : QObject(bar),
      ledgerModel_(ledgerModel),
      clock_(clock),
      journalCount_(statusLabel(bar, "journalCountStatus")),
      fiscalYear_(statusLabel(bar, "fiscalYearStatus")),
      lastSave_(statusLabel(bar, "lastSaveStatus")) {
    connect(&ledgerModel, &LedgerModel::journalChanged, this, &LedgerStatusBar::showJournalCount);
    connect(&ledgerModel, &LedgerModel::companyChanged, this, &LedgerStatusBar::showFiscalYear);
    connect(&ledgerModel, &LedgerModel::documentReplaced, this,
            &LedgerStatusBar::takeSaveTimeFromFile);
    connect(&ledgerModel, &LedgerModel::currentPathChanged, this, [this] {
        // A ledger that leaves its file becomes a new one.
        if (!ledgerModel_.document().currentPath().empty()) return;
        lastSaveTime_ = {};
        showLastSave();
    });
    connect(&ledgerModel, &LedgerModel::saved, this, [this] {
        // A save in this session shows the clock's time, not the file's.
        lastSaveTime_ = clock_.now();
        showLastSave();
    });
    showJournalCount();
    showFiscalYear();
    takeSaveTimeFromFile();
}

void LedgerStatusBar::showJournalCount() {
    // The row count goes through CurrencyValue and formatAmount so that it is written the way
    // amounts are.
    const auto count = CurrencyValue::fromUnits(
        static_cast<std::int64_t>(ledgerModel_.document().journal().size()));
    showOrHide(journalCount_, withValue(messages::kJournalCountStatus,
                                        QString::fromStdString(formatAmount(count.value()))));
}

void LedgerStatusBar::showFiscalYear() {
    const std::string& year = ledgerModel_.document().company.fiscalYear;
    // An empty fiscal year hides its label.
    showOrHide(fiscalYear_,
               year.empty() ? QString()
                            : withValue(messages::kFiscalYearStatus, QString::fromStdString(year)));
}

void LedgerStatusBar::showLastSave() {
    showOrHide(lastSave_,
               lastSaveTime_.isValid()
                   ? withValue(messages::kLastSaveStatus,
                               lastSaveTime_.toString(QStringLiteral("yyyy/MM/dd HH:mm")))
                   : QString());
}

void LedgerStatusBar::takeSaveTimeFromFile() {
    const auto modified = ledgerModel_.session().fileModifiedTime();
    // Without a file time, as for a new ledger, the time is invalid and the label is hidden.
    lastSaveTime_ = modified ? QDateTime::fromSecsSinceEpoch(*modified) : QDateTime();
    showLastSave();
}

}  // namespace tallyleaf
