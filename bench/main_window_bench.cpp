// The main window with a journal of 100,000 rows: from a ledger that has been read to a window
// that is painted and ready for use.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <filesystem>

#include "ledger/ledger_file.h"
#include "tests/support/large_ledger_generator.h"
#include "ui/clock.h"
#include "ui/message_boxes.h"
#include "ui/services.h"
#include "ui/workspace.h"
#include "workspace/ledger_file_commands.h"
#include "workspace/main_window.h"

namespace {

using namespace tallyleaf;

class SilentMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const QString&, MessageIcon, MessageButtons, MessageAnswer answer) override {
        return answer;
    }
};

// Nothing here prints or starts another program, nor touches the user's own settings.
const SystemClock kClock;
LedgerHistory& benchHistory() {
    static LedgerHistory history(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "tallyleaf-bench" / "tallyleaf.conf").string()));
    return history;
}
Services servicesFor(MessageBoxes& boxes) { return {boxes, kClock, {}, {}, benchHistory()}; }

const std::string& largeLedgerPath() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "tallyleaf-bench";
        std::filesystem::create_directories(dir);
        const auto file = (dir / "window.tlyb").string();
        std::filesystem::remove(file);
        auto document = testing::generateLargeLedger();
        saveLedgerFile(document, file);
        return file;
    }();
    return path;
}

// Everything after the read: the window takes the document, fills its lists and paints.
void BM_ShowLargeJournalInNewWindow(benchmark::State& state) {
    Workspace workspace;
    SilentMessageBoxes boxes;
    LedgerFileCommands commands(workspace, boxes);
    const Services services = servicesFor(boxes);
    if (workspace.openFile(largeLedgerPath()) != OpenStatus::opened) {
        state.SkipWithError("could not open the ledger");
        return;
    }
    for (auto _ : state) {
        MainWindow window(workspace, commands, services);
        window.show();
        window.findChild<QTableView*>(QStringLiteral("journalList"))->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowLargeJournalInNewWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a ledger while the window is shown: the read plus the window's refresh.
void BM_OpenLargeLedgerIntoShownWindow(benchmark::State& state) {
    Workspace workspace;
    SilentMessageBoxes boxes;
    LedgerFileCommands commands(workspace, boxes);
    MainWindow window(workspace, commands, servicesFor(boxes));
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (workspace.openFile(largeLedgerPath()) != OpenStatus::opened) {
            state.SkipWithError("could not open the ledger");
            return;
        }
        window.findChild<QTableView*>(QStringLiteral("journalList"))->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenLargeLedgerIntoShownWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
