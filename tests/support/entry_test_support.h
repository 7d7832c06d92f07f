// Helpers for the tests of journal entry and correction.
#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include <vector>

#include "ledger/ledger_document.h"
#include "ui/workspace.h"

namespace tallyleaf::testing {

// Puts a ledger's chart and journal into the workspace, as opening its file would.
inline void load(Workspace& workspace, const LedgerDocument& document) {
    workspace.replaceChart(document.accounts());
    for (const auto row : document.journal()) workspace.addJournalRow(row.toRow());
}

inline std::vector<JournalRow> journalRows(const Workspace& workspace) {
    return workspace.document().journal().toRows();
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
