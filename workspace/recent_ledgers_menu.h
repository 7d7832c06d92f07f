// 最近使ったファイル in the ファイル menu: the ledgers last opened or saved, most recent first.
// Choosing one opens it as ファイルを開く does, with the same questions and messages.
#pragma once

#include <QMenu>

#include "ui/recent_ledgers.h"
#include "workspace/ledger_file_commands.h"

namespace tallyleaf {

class RecentLedgersMenu final : public QMenu {
    Q_OBJECT

public:
    RecentLedgersMenu(RecentLedgers& recentLedgers, LedgerFileCommands& commands,
                      QWidget* parent = nullptr);

private:
    // Follows the recent ledgers; without ledgers the menu is disabled.
    void rebuild();

    RecentLedgers& recentLedgers_;
    LedgerFileCommands& commands_;
};

}  // namespace tallyleaf
