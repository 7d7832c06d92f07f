// The main window with a journal of 10,000, 100,000 and 1,000,000 rows: from a ledger that has
// been read to a window that is painted and ready for use, and booking one entry in mid-year as
// the program does it (undo step and recovery log, with and without a window to refresh).
// Run: QT_QPA_PLATFORM=offscreen build/default/bench/tallyleaf_ui_bench
// (offscreen is the default when QT_QPA_PLATFORM is unset).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QUndoStack>

#include <filesystem>

#include "bankimport/import_preview.h"
#include "bench/busy_statement.h"
#include "bench/large_ledgers.h"
#include "ledger/ledger_file.h"
#include "session/journal_entry.h"
#include "session/tax_pairs.h"
#include "ui/clock.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/services.h"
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
RecentLedgers& benchHistory() {
    static RecentLedgers history(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "tallyleaf-bench" / "tallyleaf.conf").string()));
    return history;
}
Services servicesFor(MessageBoxes& boxes) { return {boxes, kClock, {}, {}, benchHistory()}; }

const std::string& largeLedgerPath(const benchmark::State& state) {
    return bench::largeLedgerFile(static_cast<std::size_t>(state.range(0)));
}

void repaintJournalList(MainWindow& window) {
    window.findChild<QTableView*>(QStringLiteral("journalList"))->repaint();
    QApplication::processEvents();
}

// Everything after the read: the window takes the document, fills its lists and paints.
void BM_ShowLargeJournalInNewWindow(benchmark::State& state) {
    LedgerModel ledgerModel;
    SilentMessageBoxes boxes;
    LedgerFileCommands commands(ledgerModel, boxes);
    const Services services = servicesFor(boxes);
    if (ledgerModel.session().openFile(largeLedgerPath(state)) != OpenStatus::opened) {
        state.SkipWithError("could not open the ledger");
        return;
    }
    for (auto _ : state) {
        MainWindow window(ledgerModel, commands, services);
        window.show();
        repaintJournalList(window);
    }
}
BENCHMARK(BM_ShowLargeJournalInNewWindow)
    ->Apply(bench::atEachSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Opening a ledger while the window is shown: the read plus the window's refresh.
void BM_OpenLargeLedgerIntoShownWindow(benchmark::State& state) {
    LedgerModel ledgerModel;
    SilentMessageBoxes boxes;
    LedgerFileCommands commands(ledgerModel, boxes);
    MainWindow window(ledgerModel, commands, servicesFor(boxes));
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (ledgerModel.session().openFile(largeLedgerPath(state)) != OpenStatus::opened) {
            state.SkipWithError("could not open the ledger");
            return;
        }
        repaintJournalList(window);
    }
}
BENCHMARK(BM_OpenLargeLedgerIntoShownWindow)
    ->Apply(bench::atEachSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

JournalRow midYearRow(const LedgerDocument& document) {
    const auto& debit = document.accounts().front();
    const auto& credit = document.accounts().back();
    return JournalRow{"2004/10/01",
                      debit.name,
                      "12,000",
                      credit.name,
                      "12,000",
                      "事務用品購入",
                      *makeCodeDateKey("2004/10/01", &debit)};
}

// 追加 in mid-year: the document, the undo step and the recovery log written and flushed beside
// the ledger file. With `window`, also the main window's list told of the row and repainted.
// `book` makes the one step of an entry.
template <typename Book>
void bookMidYear(benchmark::State& state, MainWindow* window, LedgerModel& ledgerModel,
                 Book bookEntry) {
    const auto book = [&] {
        bookEntry();
        if (window) repaintJournalList(*window);
    };
    const auto takeBack = [&] {
        // Undo leaves a redo step that the next booking drops, so the stack stays short.
        ledgerModel.undoStack().undo();
        if (window) repaintJournalList(*window);
    };
    // The log is created at the first change: that belongs to opening, not to each booking.
    book();
    takeBack();
    for (auto _ : state) {
        book();
        state.PauseTiming();
        takeBack();
        state.ResumeTiming();
    }
    ledgerModel.session().discardRecoveryLog();
}

void bookRowMidYear(benchmark::State& state, MainWindow* window, LedgerModel& ledgerModel) {
    const JournalRow row = midYearRow(ledgerModel.document());
    bookMidYear(state, window, ledgerModel, [&] { ledgerModel.addJournalRow(row); });
}

void BM_AddRowMidYearThroughLedgerModel(benchmark::State& state) {
    LedgerModel ledgerModel;
    if (ledgerModel.session().openFile(largeLedgerPath(state)) != OpenStatus::opened) {
        state.SkipWithError("could not open the ledger");
        return;
    }
    bookRowMidYear(state, nullptr, ledgerModel);
}
BENCHMARK(BM_AddRowMidYearThroughLedgerModel)
    ->Apply(bench::atEachSize)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_AddRowMidYearIntoShownWindow(benchmark::State& state) {
    LedgerModel ledgerModel;
    SilentMessageBoxes boxes;
    LedgerFileCommands commands(ledgerModel, boxes);
    MainWindow window(ledgerModel, commands, servicesFor(boxes));
    window.show();
    if (ledgerModel.session().openFile(largeLedgerPath(state)) != OpenStatus::opened) {
        state.SkipWithError("could not open the ledger");
        return;
    }
    repaintJournalList(window);
    bookRowMidYear(state, &window, ledgerModel);
}
BENCHMARK(BM_AddRowMidYearIntoShownWindow)
    ->Apply(bench::atEachSize)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same entry with a 税区分 in a 税抜経理 ledger, as the entry area books it: the gross split
// into its row and its tax row on 仮払消費税, one step.
void BM_AddTaxedEntryMidYearThroughLedgerModel(benchmark::State& state) {
    LedgerModel ledgerModel;
    if (ledgerModel.session().openFile(largeLedgerPath(state)) != OpenStatus::opened) {
        state.SkipWithError("could not open the ledger");
        return;
    }
    auto chart = ledgerModel.document().accounts();
    chart.push_back({"1890", std::string(kPurchaseTaxAccount), "資産", "流動資産", "", "0"});
    ledgerModel.replaceChart(std::move(chart));
    CompanyInfo company = ledgerModel.document().company;
    company.tax.bookkeeping = TaxSettings::Bookkeeping::taxExcluded;
    ledgerModel.setCompany(company);

    JournalRow typed = midYearRow(ledgerModel.document());
    typed.attributes.taxCode = TaxCode::taxablePurchase10;
    typed.attributes.party = "文具店";
    bookMidYear(state, nullptr, ledgerModel, [&] {
        auto rows = rowsOfEntry(typed, ledgerModel.document());
        ledgerModel.addEntry(std::get<std::vector<JournalRow>>(std::move(rows)));
    });
}
BENCHMARK(BM_AddTaxedEntryMidYearThroughLedgerModel)
    ->Apply(bench::atEachSize)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// 取り込む of a year's bank statement (some 5,000 rows) into the 100,000-row book shown in the main
// window: the steps made, booked as one undo step, the list told of each row and repainted.
void BM_ImportStatementIntoShownWindow(benchmark::State& state) {
    const auto& year = bench::busyYear();
    LedgerModel ledgerModel;
    SilentMessageBoxes boxes;
    LedgerFileCommands commands(ledgerModel, boxes);
    MainWindow window(ledgerModel, commands, servicesFor(boxes));
    window.show();
    if (ledgerModel.session().openFile(bench::busyBookFile()) != OpenStatus::opened) {
        state.SkipWithError("could not open the ledger");
        return;
    }
    repaintJournalList(window);
    const auto preview =
        bankimport::previewImport(ledgerModel.document(), year.account, year.statement, {});
    std::size_t booked = 0;
    for (auto _ : state) {
        auto steps = bankimport::importSteps(ledgerModel.document(), preview);
        ledgerModel.applySteps("明細の取り込み", std::get<std::vector<LedgerStep>>(std::move(steps)));
        repaintJournalList(window);
        state.PauseTiming();
        booked = ledgerModel.document().journal().size() - year.book.journal().size();
        ledgerModel.undoStack().undo();
        repaintJournalList(window);
        state.ResumeTiming();
    }
    ledgerModel.session().discardRecoveryLog();
    state.counters["rows_booked"] = static_cast<double>(booked);
}
BENCHMARK(BM_ImportStatementIntoShownWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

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
