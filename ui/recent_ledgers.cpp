#include "ui/recent_ledgers.h"

#include <QByteArray>
#include <QStandardPaths>

#include <algorithm>

namespace tallyleaf {
namespace {

const QString kRecentLedgers = QStringLiteral("recentLedgers");
const QString kPath = QStringLiteral("path");
const QString kLastFolder = QStringLiteral("lastFolder");

// Byte arrays, not strings: a path need not be UTF-8, and must come back byte for byte.
QByteArray stored(const std::string& path) { return QByteArray(path.data(), path.size()); }
std::string restored(const QVariant& value) { return value.toByteArray().toStdString(); }

// The folder part of an absolute path; empty for a relative one.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

QString RecentLedgers::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tallyleaf/tallyleaf.conf");
}

RecentLedgers::RecentLedgers(const QString& settingsFile, QObject* parent)
    : QObject(parent), settings_(settingsFile, QSettings::IniFormat) {}

std::vector<std::string> RecentLedgers::recentLedgers() const {
    // Another running program may have changed the file meanwhile.
    settings_.sync();
    std::vector<std::string> paths;
    const int count = settings_.beginReadArray(kRecentLedgers);
    for (int i = 0; i < count && paths.size() < kRecentLimit; ++i) {
        settings_.setArrayIndex(i);
        std::string path = restored(settings_.value(kPath));
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    }
    settings_.endArray();
    return paths;
}

std::string RecentLedgers::lastFolder() const {
    settings_.sync();
    return restored(settings_.value(kLastFolder));
}

void RecentLedgers::noteLedger(const std::string& path) {
    if (path.empty()) return;
    std::vector<std::string> paths = recentLedgers();
    std::erase(paths, path);
    paths.insert(paths.begin(), path);
    if (paths.size() > kRecentLimit) paths.resize(kRecentLimit);
    if (const std::string folder = folderOf(path); !folder.empty()) {
        settings_.setValue(kLastFolder, stored(folder));
    }
    storeRecentLedgers(paths);
}

void RecentLedgers::forgetLedger(const std::string& path) {
    std::vector<std::string> paths = recentLedgers();
    if (std::erase(paths, path) == 0) return;
    storeRecentLedgers(paths);
}

void RecentLedgers::storeRecentLedgers(const std::vector<std::string>& paths) {
    settings_.remove(kRecentLedgers);
    settings_.beginWriteArray(kRecentLedgers, static_cast<int>(paths.size()));
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
        settings_.setArrayIndex(i);
        settings_.setValue(kPath, stored(paths[static_cast<std::size_t>(i)]));
    }
    settings_.endArray();
    // Written now, not when the program ends: a crash must not lose it. A file that cannot be
    // written only costs the list.
    settings_.sync();
    emit recentLedgersChanged();
}

}  // namespace tallyleaf
