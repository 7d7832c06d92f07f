// The PDF queue of the tests' private CUPS daemon (scripts/private-cups.sh): its name and the
// folder its PDFs land in come from the environment CTest gives the office tests.
//
//     const auto queue = CupsPdfQueue::fromEnvironment();
//     if (!queue) GTEST_SKIP() << CupsPdfQueue::kNotConfigured;
//     const QStringList before = queue->pdfs();
//     ... print on queue->printer() ...
//     const std::optional<QString> pdf = queue->waitForNewPdf(before);
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace tallyleaf::testing {

class CupsPdfQueue {
public:
    static constexpr const char* kNotConfigured =
        "no PDF queue: TALLYLEAF_TEST_PRINTER and TALLYLEAF_TEST_PDF_DIR are not set (run the "
        "office tests through ctest -L office, which starts a private CUPS daemon)";

    // From TALLYLEAF_TEST_PRINTER and TALLYLEAF_TEST_PDF_DIR; nothing when either is unset.
    static std::optional<CupsPdfQueue> fromEnvironment();

    CupsPdfQueue(QString printer, QString folder);

    const QString& printer() const { return printer_; }
    const QString& folder() const { return folder_; }

    // The names of the PDFs in the folder now, sorted.
    QStringList pdfs() const;

    // The path of a PDF that was not among `before`, once it has been written completely; nothing
    // when none has appeared within `timeout`. Qt events are processed meanwhile.
    std::optional<QString> waitForNewPdf(
        const QStringList& before,
        std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

    // The PDF's text as `pdftotext -layout` lays it out; empty when it cannot be read.
    static QString textOf(const QString& pdfPath);
    // Its number of pages by `pdfinfo`; -1 when it cannot be read.
    static int pageCountOf(const QString& pdfPath);

private:
    QString printer_;
    QString folder_;
};

}  // namespace tallyleaf::testing
