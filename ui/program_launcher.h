// Starting another program of the desktop, behind a service so that tests decide what is
// installed and what starts.
#pragma once

#include <QString>

#include <functional>

namespace tallyleaf {

struct ProgramLauncher {
    // The full path of a program found on the PATH, empty when there is none.
    std::function<QString(const QString& name)> find;
    // Starts the program detached, without arguments; false when it did not start.
    std::function<bool(const QString& path)> start;

    // QStandardPaths::findExecutable and QProcess::startDetached.
    static ProgramLauncher system();
};

}  // namespace tallyleaf
