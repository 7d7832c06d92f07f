/*
 * Fills the menu with one numbered item per path of the history, rebuilt on each change of the
 * history; each item, when triggered, opens its path through the file commands.
 */
#include "workspace/recent_ledgers_menu.h"

#include <QAction>
#include <QFile>

#include <string>

#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

// "&1 /home/user/帳簿/2004.tlyb": the number chooses it from the keyboard.
QString itemText(std::size_t number, const std::string& path) {
    // The path's bytes are decoded as the file system encodes names.
    QString shown = QFile::decodeName(QByteArray::fromStdString(path));
    // In a menu text a single & marks the shortcut letter, so doubling it shows "A&B" as written.
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(number).arg(shown);
}

}  // namespace

RecentLedgersMenu::RecentLedgersMenu(RecentLedgers& recentLedgers, LedgerFileCommands& commands,
                                     QWidget* parent)
    : QMenu(text("最近使ったファイル"), parent),
      recentLedgers_(recentLedgers),
      commands_(commands) {
    setObjectName(QStringLiteral("recentFiles"));
    menuAction()->setObjectName(objectName());
    connect(&recentLedgers_, &RecentLedgers::recentLedgersChanged, this,
            &RecentLedgersMenu::rebuild);
    // Built once here, since the history may already hold paths before any change is signalled.
    rebuild();
}

void RecentLedgersMenu::rebuild() {
    clear();
    const std::vector<std::string> paths = recentLedgers_.recentLedgers();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Copied, so the lambda keeps its own path after `paths` is gone.
        const std::string path = paths[i];
        QAction* item = addAction(itemText(i + 1, path));
        item->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        // Queued: opening changes the history, which rebuilds this menu and deletes the item.
        connect(
            item, &QAction::triggered, this, [this, path] { commands_.openLedger(path); },
            Qt::QueuedConnection);
    }
    // An empty history leaves a cleared, disabled menu.
    setEnabled(!paths.empty());
}

}  // namespace tallyleaf
