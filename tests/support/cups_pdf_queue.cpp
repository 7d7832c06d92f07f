/*
 * Backs CupsPdfQueue with external tools and folder polling. run starts a tool, waits up to 30
 * seconds and returns its output only on a normal zero exit; a tool that hangs or fails to start
 * is killed and waited for. waitForNewPdf polls the folder every 100 ms for names missing from
 * before and accepts a file only when three tests pass: its size held between two polls, its last
 * kilobyte holds %%EOF, and pdfinfo reports pages. textOf and pageCountOf wrap pdftotext and
 * pdfinfo through run.
 */
#include "tests/support/cups_pdf_queue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <utility>

namespace tallyleaf::testing {
namespace {

constexpr int kToolTimeoutMs = 30'000;
constexpr int kPollMs = 100;

// The tool's standard output, or nothing when it failed or hung.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        // Waiting again after kill reaps the child so it does not linger as a zombie.
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// Ghostscript writes the PDF in place; its trailer comes last.
bool endsWithTrailer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5) return false;
    // Only the last 1024 bytes, or the whole file when shorter, are searched.
    file.seek(std::max<qint64>(0, file.size() - 1024));
    return file.readAll().contains("%%EOF");
}

}  // namespace

std::optional<CupsPdfQueue> CupsPdfQueue::fromEnvironment() {
    const QString printer = qEnvironmentVariable("TALLYLEAF_TEST_PRINTER");
    const QString folder = qEnvironmentVariable("TALLYLEAF_TEST_PDF_DIR");
    // Either variable unset or empty gives nothing.
    if (printer.isEmpty() || folder.isEmpty()) return std::nullopt;
    return CupsPdfQueue(printer, folder);
}

CupsPdfQueue::CupsPdfQueue(QString printer, QString folder)
    : printer_(std::move(printer)), folder_(std::move(folder)) {}

QStringList CupsPdfQueue::pdfs() const {
    return QDir(folder_).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

std::optional<QString> CupsPdfQueue::waitForNewPdf(const QStringList& before,
                                                   std::chrono::milliseconds timeout) const {
    const QDeadlineTimer deadline(timeout);
    // A candidate counts as complete when its size held still over one poll and it parses.
    QHash<QString, qint64> lastSizes;
    // The do-while makes at least one pass even when the timeout has already expired.
    do {
        // Events are processed each pass so the caller's Qt work goes on while waiting.
        QCoreApplication::processEvents();
        for (const QString& name : pdfs()) {
            if (before.contains(name)) continue;
            const QString path = QDir(folder_).filePath(name);
            const qint64 size = QFileInfo(path).size();
            const auto last = lastSizes.constFind(name);
            // A file's first sighting is never steady, so acceptance takes at least two polls, and
            // a zero-byte file never counts.
            const bool steady = last != lastSizes.cend() && *last == size && size > 0;
            lastSizes.insert(name, size);
            if (steady && endsWithTrailer(path) && pageCountOf(path) > 0) return path;
        }
        QThread::msleep(kPollMs);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

QString CupsPdfQueue::textOf(const QString& pdfPath) {
    const std::optional<QByteArray> text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    return text ? QString::fromUtf8(*text) : QString();
}

int CupsPdfQueue::pageCountOf(const QString& pdfPath) {
    const std::optional<QByteArray> info = run(QStringLiteral("pdfinfo"), {pdfPath});
    if (!info) return -1;
    // Multiline mode lets ^ and $ match a single line of pdfinfo's output; the result is -1 when
    // the tool fails or prints no Pages line.
    static const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)\\s*$"),
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pagesLine.match(QString::fromUtf8(*info));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace tallyleaf::testing
