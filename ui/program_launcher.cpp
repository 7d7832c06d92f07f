/*
 * Builds the launcher from Qt's executable search on the PATH and a detached start with no
 * arguments.
 */
#include "ui/program_launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace tallyleaf {

ProgramLauncher ProgramLauncher::system() {
    return {[](const QString& name) { return QStandardPaths::findExecutable(name); },
            [](const QString& path) { return QProcess::startDetached(path, {}); }};
}

}  // namespace tallyleaf
