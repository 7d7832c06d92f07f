// The Tallyleaf program: one main window over one ledger.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ledger/startup_arguments.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/template_files.h"
#include "ui/clock.h"
#include "ui/ledger_model.h"
#include "ui/open_file_chooser.h"
#include "ui/printer_chooser.h"
#include "ui/program_launcher.h"
#include "ui/qt_message_boxes.h"
#include "ui/save_file_chooser.h"
#include "ui/services.h"
#include "workspace/application_lifecycle.h"
#include "workspace/ledger_file_commands.h"
#include "workspace/main_window.h"
#include "workspace/termination_signals.h"
#include "workspace/workspace_messages.h"

#ifdef TALLYLEAF_HAS_OFFICE
#include "spreadsheet/libreoffice/libreoffice_application.h"
#endif

namespace {

tallyleaf::SpreadsheetStarter spreadsheetStarter() {
#ifdef TALLYLEAF_HAS_OFFICE
    return tallyleaf::libreOfficeStarter();
#else
    // Built without the office: every print and save says so, as a missing office would.
    return []() -> std::unique_ptr<tallyleaf::SpreadsheetApplication> {
        throw tallyleaf::SpreadsheetError(tallyleaf::SpreadsheetFailure::noApplication, "");
    };
#endif
}

// The folder for the recovery logs of ledgers that have no file yet, made private to the user.
std::string newLedgerLogDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const QString base = state && *state == '/'
                             ? QString::fromLocal8Bit(state)
                             : QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = base + QStringLiteral("/tallyleaf");
    if (!QDir().mkpath(folder)) return {};
    const std::string path = QFile::encodeName(folder).toStdString();
    ::chmod(path.c_str(), 0700);
    return path;
}

// The ledger named on the command line, after Qt took its own options out of argv. Paths stay
// the bytes they were given.
std::string ledgerFromCommandLine(int argc, char* argv[]) {
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    const tallyleaf::StartupArguments read =
        tallyleaf::readStartupArguments(std::vector<std::string>(argv + 1, argv + argc), here);
    for (const std::string& ignored : read.ignored) {
        std::cerr << "tallyleaf: " << tallyleaf::messages::kIgnoredArgument << ignored << '\n';
    }
    return read.ledger;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A write to an office that has just died must fail, not end the program with the user's
    // unsaved entries.
    std::signal(SIGPIPE, SIG_IGN);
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

    const std::string ledger = ledgerFromCommandLine(argc, argv);

    // The program's one set of services, handed down to every window.
    tallyleaf::RecentLedgers recentLedgers(tallyleaf::RecentLedgers::defaultFile());
    tallyleaf::QtMessageBoxes messageBoxes;
    const tallyleaf::SystemClock clock;
    tallyleaf::QtPrinterChooser printers;
    tallyleaf::QtSaveFileChooser saveFiles;
    tallyleaf::QtOpenFileChooser openFiles;
    const tallyleaf::Services services{
        messageBoxes,
        clock,
        {&printers, spreadsheetStarter(), tallyleaf::currentWorkingDirectory, &saveFiles},
        tallyleaf::ProgramLauncher::system(),
        recentLedgers,
        &openFiles,
    };

    tallyleaf::LedgerModel ledgerModel;
    tallyleaf::LedgerFileCommands commands(ledgerModel, messageBoxes);
    tallyleaf::MainWindow window(ledgerModel, commands, services);
    tallyleaf::ApplicationLifecycle lifecycle(
        window, ledgerModel, commands, messageBoxes, clock,
        {".", [] { QCoreApplication::exit(0); }, newLedgerLogDirectory(), ledger});
    // A logout or shutdown ends the program as 終了 does, asking nothing: the unsaved changes stay
    // in the recovery log for the next start.
    const tallyleaf::TerminationSignals termination(
        [&lifecycle] { lifecycle.endWithoutQuestions(); });
    lifecycle.start();
    return QApplication::exec();
}
