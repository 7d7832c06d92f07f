// Starts the desktop's system information program, the button ｼｽﾃﾑ情報 of the About box. Linux has
// no one such program, so the first of a few known ones that is installed is started.
#pragma once

#include <QStringList>

#include "ui/program_launcher.h"

namespace tallyleaf {

// Programs that show the machine's hardware and software, most complete first. Process and load
// monitors (gnome-system-monitor, xfce4-taskmanager) are not among them: they show what runs,
// not what the machine is.
const QStringList& systemInformationPrograms();

// Starts the first program of systemInformationPrograms() that `launcher` finds. False when none
// is found or the one found does not start.
bool startSystemInformation(const ProgramLauncher& launcher);

}  // namespace tallyleaf
