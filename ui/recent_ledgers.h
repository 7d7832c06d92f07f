// The ledgers and the folder that the user last worked with, kept across runs in one small
// settings file: the ledgers of 最近使ったファイル and the folder in which the ledger file dialog
// starts when the ledger has no file of its own. Paths are kept as the bytes they are.
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace tallyleaf {

class RecentLedgers final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kRecentLimit = 5;

    // tallyleaf/tallyleaf.conf in the user's configuration folder ($XDG_CONFIG_HOME, else
    // ~/.config).
    static QString defaultFile();

    // Reads and writes the settings in `settingsFile`, which need not exist yet.
    explicit RecentLedgers(const QString& settingsFile, QObject* parent = nullptr);

    // Most recent first, at most kRecentLimit, none twice.
    std::vector<std::string> recentLedgers() const;
    // Empty when none was used yet.
    std::string lastFolder() const;

    // A ledger was opened or saved at `path`: it moves to the front of the recent ledgers, and
    // its folder becomes the last folder.
    void noteLedger(const std::string& path);
    // The ledger at `path` has gone: it leaves the recent ledgers.
    void forgetLedger(const std::string& path);

signals:
    void recentLedgersChanged();

private:
    void storeRecentLedgers(const std::vector<std::string>& paths);

    mutable QSettings settings_;
};

}  // namespace tallyleaf
