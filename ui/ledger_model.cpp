#include "ui/ledger_model.h"

#include <QDateTime>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <utility>

#include "session/tax_pairs.h"
#include "ui/clock.h"

namespace tallyleaf {
namespace {

// One step of the user's: the changes that redo makes, or, once made, those that undo makes.
// Either gives the other back, so the step swaps them each time. A step may be made of several
// (an import books a row each), which the history tells one by one and undo takes back together,
// the last first.
class UndoStep final : public QUndoCommand {
public:
    using Step = HistoryEntry::Step;
    using Parts = std::vector<std::vector<LedgerChange>>;
    using Apply = std::function<Parts(const Parts&, Step)>;

    UndoStep(const QString& text, Parts parts, Apply apply)
        : QUndoCommand(text), parts_(std::move(parts)), apply_(std::move(apply)) {}

    // The stack's first redo makes the step; any later one is the user's やり直し.
    void redo() override {
        parts_ = apply_(parts_, made_ ? Step::redone : Step::made);
        made_ = true;
    }
    void undo() override { parts_ = apply_(parts_, Step::undone); }

private:
    Parts parts_;
    Apply apply_;
    bool made_ = false;
};

const SystemClock kSystemClock;

}  // namespace

// The session's calls, as the ledger model's signals.
class LedgerModel::Relay final : public SessionObserver {
public:
    explicit Relay(LedgerModel& ledgerModel) : w_(ledgerModel) {}

    void companyChanged() override { emit w_.companyChanged(); }
    void chartReplaced() override { emit w_.chartReplaced(); }
    void journalAboutToChange(JournalChange change) override {
        emit w_.journalAboutToChange(change);
    }
    void journalChanged(JournalChange change) override { emit w_.journalChanged(change); }
    void currentPathChanged() override { emit w_.currentPathChanged(); }
    void documentReplaced() override { emit w_.documentReplaced(); }
    void fileStateChanged() override { emit w_.fileStateChanged(); }
    void saved() override { emit w_.saved(); }
    void changeHistoryChanged() override { emit w_.changeHistoryChanged(); }
    void changeHistoryNotWritten(const std::string& path) override {
        emit w_.changeHistoryNotWritten(QString::fromStdString(path));
    }
    void stepsForgotten() override { w_.undoStack_->clear(); }

private:
    LedgerModel& w_;
};

LedgerModel::LedgerModel(QObject* parent)
    : QObject(parent), undoStack_(new QUndoStack(this)), relay_(std::make_unique<Relay>(*this)) {
    session_.setObserver(relay_.get());
    session_.setNow(
        [this] { return (clock_ != nullptr ? *clock_ : kSystemClock).now().toSecsSinceEpoch(); });
}

LedgerModel::~LedgerModel() = default;

std::size_t LedgerModel::addJournalRow(JournalRow row) {
    pushStep(addEntryStep(std::move(row)));
    return session_.lastPlacedRow();
}

void LedgerModel::removeJournalRow(std::size_t position) {
    pushStep(deleteEntryStep(document(), position));
}

std::size_t LedgerModel::correctJournalRow(std::size_t position, JournalRow corrected) {
    pushStep(correctEntryStep(document(), position, std::move(corrected)));
    return session_.lastPlacedRow();
}

std::size_t LedgerModel::addEntry(std::vector<JournalRow> rows) {
    pushStep(addEntryStep(std::move(rows)));
    // The tax row may be the one placed last.
    return entryRowOf(document().journal(), session_.lastPlacedRow());
}

std::size_t LedgerModel::correctEntry(std::size_t position, std::vector<JournalRow> rows) {
    pushStep(correctEntryStep(document(), position, std::move(rows)));
    return entryRowOf(document().journal(), session_.lastPlacedRow());
}

void LedgerModel::replaceChart(std::vector<AccountRow> accounts) {
    if (accounts != document().accounts()) {
        pushStep(chartStep(std::move(accounts)));
        return;
    }
    // Closing the chart window hands the chart back even when nothing in it changed; the pick
    // lists are rebuilt all the same.
    emit chartReplaced();
}

void LedgerModel::setCompany(CompanyInfo company) {
    if (company != document().company) {
        pushStep(companyStep(std::move(company)));
        return;
    }
    emit companyChanged();
}

void LedgerModel::pushStep(LedgerStep step) {
    UndoStep::Parts parts;
    parts.push_back(std::move(step.changes));
    pushSteps(QString::fromStdString(step.text), std::move(parts));
}

void LedgerModel::applySteps(const std::string& text, std::vector<LedgerStep> steps) {
    if (steps.empty()) return;
    UndoStep::Parts parts;
    parts.reserve(steps.size());
    for (LedgerStep& step : steps) parts.push_back(std::move(step.changes));
    pushSteps(QString::fromStdString(text), std::move(parts));
}

void LedgerModel::pushSteps(const QString& text, std::vector<std::vector<LedgerChange>> parts) {
    // The stack makes the step's changes at once, by redo.
    undoStack_->push(
        new UndoStep(text, std::move(parts), [this](const UndoStep::Parts& made, HistoryEntry::Step kind) {
            if (made.size() == 1) return UndoStep::Parts{session_.apply(made.front(), kind)};
            return session_.applySteps(made, kind);
        }));
}

bool LedgerModel::setClosingDate(const std::string& date) { return session_.setClosingDate(date); }

void LedgerModel::clear() { session_.clear(); }

void LedgerModel::emptyJournal() { session_.emptyJournal(); }

void LedgerModel::clearCurrentPath() { session_.clearCurrentPath(); }

}  // namespace tallyleaf
