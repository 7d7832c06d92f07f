// The private CUPS daemon that the office tests print on: Qt sees its queue, and what is printed
// there comes back as a PDF whose text and pages the tests can read.
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/cups_pdf_queue.h"

namespace tallyleaf::testing {
namespace {

TEST(CupsQueueOfficeTest, QtListsThePrivateQueue) {
    const auto queue = CupsPdfQueue::fromEnvironment();
    if (!queue) GTEST_SKIP() << CupsPdfQueue::kNotConfigured;

    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue->printer()))
        << QPrinterInfo::availablePrinterNames().join(u',').toStdString();
}

TEST(CupsQueueOfficeTest, APrintedPageComesBackAsAPdfWithItsText) {
    const auto queue = CupsPdfQueue::fromEnvironment();
    if (!queue) GTEST_SKIP() << CupsPdfQueue::kNotConfigured;

    // PostScript, because plain text goes through texttopdf, whose fonts lose their text.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString page = scratch.filePath(QStringLiteral("page.ps"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "%!PS\n/Helvetica findfont 14 scalefont setfont\n"
            "72 720 moveto (Tallyleaf queue check 12,345) show showpage\n");
    }
    const QStringList before = queue->pdfs();

    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue->printer(), page});
    ASSERT_TRUE(lp.waitForFinished(30'000));
    ASSERT_EQ(lp.exitCode(), 0) << lp.readAllStandardError().toStdString();

    const std::optional<QString> pdf = queue->waitForNewPdf(before);
    ASSERT_TRUE(pdf) << "no PDF in " << queue->folder().toStdString();
    EXPECT_TRUE(
        CupsPdfQueue::textOf(*pdf).contains(QStringLiteral("Tallyleaf queue check 12,345")));
    EXPECT_EQ(CupsPdfQueue::pageCountOf(*pdf), 1);
}

}  // namespace
}  // namespace tallyleaf::testing
