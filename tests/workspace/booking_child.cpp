// A program that books entries into a ledger through the main window until it is killed (the
// user whose machine dies mid-work) or ended by SIGTERM or SIGHUP as the program is (a logout),
// for the recovery tests. Prints "booked N" once the Nth entry's 追加 has returned. Remembers its
// ledger in the working directory's jidouload.dat.
//
// With --save-when-told it is the other program of two taking turns: it prints "opened", waits
// for a line on its standard input, books one entry, saves with 上書き保存, prints "saved" and
// ends.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <QAction>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "tests/support/scripted_message_boxes.h"
#include "tests/support/test_services.h"
#include "ui/ledger_model.h"
#include "workspace/application_lifecycle.h"
#include "workspace/ledger_file_commands.h"
#include "workspace/main_window.h"
#include "workspace/termination_signals.h"

namespace tl = tallyleaf;

int main(int argc, char* argv[]) {
    std::signal(SIGPIPE, SIG_IGN);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool saveWhenTold = argc == 3 && std::strcmp(argv[2], "--save-when-told") == 0;
    if (argc != 2 && !saveWhenTold) return 2;

    tl::testing::ScriptedMessageBoxes boxes;
    tl::testing::TestServices services(boxes);
    tl::LedgerModel ledgerModel;
    tl::LedgerFileCommands commands(ledgerModel, boxes);
    tl::MainWindow window(ledgerModel, commands, services);
    bool ending = false;
    tl::ApplicationLifecycle lifecycle(window, ledgerModel, commands, boxes, services.clock(),
                                       {".", [&] { ending = true; }, {}, argv[1]});
    const tl::TerminationSignals termination([&] { lifecycle.endWithoutQuestions(); });
    lifecycle.start();
    if (ledgerModel.document().currentPath() != argv[1]) return 3;

    const auto box = [&](const char* name) { return window.findChild<QLineEdit*>(name); };
    const auto chooser = [&](const char* name) { return window.findChild<QComboBox*>(name); };
    const auto book = [&](int n) {
        const std::size_t before = ledgerModel.document().journal().size();
        box("entryDateBox")
            ->setText(QStringLiteral("2004/02/%1").arg(n % 28 + 1, 2, 10, QChar('0')));
        chooser("debitAccountChooser")->setEditText(QStringLiteral("現金"));
        box("debitAmountBox")->setText(QString::number(n));
        chooser("creditAccountChooser")->setEditText(QStringLiteral("売上"));
        box("creditAmountBox")->setText(QString::number(n));
        box("descriptionBox")->setText(QStringLiteral("記帳%1").arg(n));
        window.findChild<QPushButton*>("addEntryButton")->click();
        return ledgerModel.document().journal().size() == before + 1;
    };
    if (saveWhenTold) {
        std::printf("opened\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin) || !book(1)) return 4;
        boxes.answer(tl::MessageAnswer::yes);  // 上書き保存しますよろしいでしょうか？
        window.findChild<QAction*>("uwagaki")->trigger();
        if (ledgerModel.hasUnsavedChanges()) return 6;
        std::printf("saved\n");
        std::fflush(stdout);
        return 0;
    }
    for (int n = 1; !ending; ++n) {
        if (!book(n)) return 4;
        std::printf("booked %d\n", n);
        std::fflush(stdout);
        QApplication::processEvents();
    }
    // Ended by a signal: a message box shown on the way out is a question that was not to be asked.
    return boxes.shown().empty() ? 0 : 5;
}
