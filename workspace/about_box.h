// frmAbout: the program's title, version and purpose, and the way to the desktop's system
// information program.
#pragma once

#include <QDialog>

#include "workspace/system_information.h"

namespace tallyleaf {

class MessageBoxes;

class AboutBox final : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(MessageBoxes& messageBoxes,
                      ProgramLauncher launcher = ProgramLauncher::system(),
                      QWidget* parent = nullptr);

    // What the menu item バージョン情報 does: shows the box, or brings it forward.
    void present();

private:
    void showSystemInformation();

    MessageBoxes& messageBoxes_;
    ProgramLauncher launcher_;
};

}  // namespace tallyleaf
