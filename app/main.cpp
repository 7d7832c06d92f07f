// The Tallyleaf program: one main window over one ledger.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "workspace/application_lifecycle.h"
#include "workspace/clock.h"
#include "workspace/ledger_file_commands.h"
#include "workspace/main_window.h"
#include "workspace/qt_message_boxes.h"
#include "workspace/workspace.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyleaf"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYLEAF_VERSION));
#ifdef TALLYLEAF_HAS_ICON
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("tallyleaf"), QIcon(QStringLiteral(":/tallyleaf.svg"))));
#endif

    // Qt's own buttons and dialogs speak Japanese like the rest of the program.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_ja"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslations);
    }

    tallyleaf::Workspace workspace;
    tallyleaf::QtMessageBoxes messageBoxes;
    tallyleaf::SystemClock clock;
    tallyleaf::LedgerFileCommands commands(workspace, messageBoxes);
    tallyleaf::MainWindow window(workspace, commands);
    tallyleaf::ApplicationLifecycle lifecycle(window, workspace, commands, messageBoxes, clock,
                                              {".", [] { QCoreApplication::exit(0); }});
    lifecycle.start();
    return QApplication::exec();
}
