// Helpers for the tests of journal entry and correction.
#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include <vector>

#include "ledger/ledger_document.h"
#include "ui/ledger_model.h"

namespace tallyleaf::testing {

// Puts a ledger's chart and journal into the ledger model, as opening its file would.
inline void load(LedgerModel& ledgerModel, const LedgerDocument& document) {
    ledgerModel.replaceChart(document.accounts());
    for (const auto row : document.journal()) ledgerModel.addJournalRow(row.toRow());
}

inline std::vector<JournalRow> journalRows(const LedgerModel& ledgerModel) {
    return ledgerModel.document().journal().toRows();
}

// The name of the control that owns the focus (an editable chooser's focus may sit in its
// line edit).
inline QString focusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) {
            return w->objectName();
        }
    }
    return {};
}

// Commits text as an input method does: how Japanese reaches a box, a whole piece at once.
inline void commitText(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

}  // namespace tallyleaf::testing
