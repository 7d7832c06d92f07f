#include "workspace/system_information.h"

namespace tallyleaf {

const QStringList& systemInformationPrograms() {
    // hardinfo2 is the maintained successor of hardinfo; kinfocenter is KDE's Info Center; cpu-x
    // shows processor, board, memory and system.
    static const QStringList programs{
        QStringLiteral("hardinfo2"),
        QStringLiteral("hardinfo"),
        QStringLiteral("kinfocenter"),
        QStringLiteral("cpu-x"),
    };
    return programs;
}

bool startSystemInformation(const ProgramLauncher& launcher) {
    for (const QString& name : systemInformationPrograms()) {
        const QString path = launcher.find(name);
        if (!path.isEmpty()) return launcher.start(path);
    }
    return false;
}

}  // namespace tallyleaf
