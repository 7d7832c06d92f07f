/*
 * Tests the about box: its labels, frame and buttons, closing by OK or Escape, and the system
 * information button. That button works through a ProgramLauncher, a pair of callbacks that find a
 * program and start it. LaunchRecord stands in for the launcher and records what was looked up and
 * started. The last test instead uses the default launcher against a temporary PATH holding a
 * shell script. Message boxes are scripted, so any notice that system information is unavailable
 * is recorded rather than shown.
 */
#include "workspace/about_box.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/qt_text.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/window_test_support.h"

namespace tallyleaf::testing {
namespace {

// The notice expected whenever no program could be started, shown without an icon.
constexpr const char* kNoSystemInformation = "現時点ではｼｽﾃﾑ情報を使用できません";

TEST(AboutBoxTest, ShowsTheProgramsIdentityAndPurpose) {
    ScriptedMessageBoxes boxes;
    AboutBox about(boxes);
    about.present();

    EXPECT_EQ(about.objectName(), "frmAbout");
    EXPECT_EQ(about.windowTitle(), q("Tallyleafのﾊﾞｰｼﾞｮﾝ情報"));
    expectFixedFrame(about);
    const std::pair<const char*, QString> lines[] = {
        {"titleLabel", q("Tallyleaf")},
        {"versionLabel", q("ﾊﾞｰｼﾞｮﾝ ") + QStringLiteral(TALLYLEAF_VERSION)},
        {"descriptionHeading", q("ｱﾌﾟﾘｹｰｼｮﾝの説明")},
        {"descriptionLabel", q("中小事業者向けの簡易会計システム")},
    };
    for (const auto& [name, expected] : lines) {
        EXPECT_EQ(child<QLabel>(about, name)->text(), expected) << name;
    }
    // Only the warning's prefix is fixed; the rest of its text is not checked.
    EXPECT_TRUE(child<QLabel>(about, "warningLabel")->text().startsWith(q("警告: ")));
    EXPECT_EQ(child<QFrame>(about, "separatorLine")->frameShape(), QFrame::HLine);
    EXPECT_EQ(child<QPushButton>(about, "okButton")->text(), "OK");
    EXPECT_EQ(child<QPushButton>(about, "systemInfoButton")->text(), q("ｼｽﾃﾑ情報(&S)..."));
    EXPECT_EQ(defaultButton(about), "OK");
}

TEST(AboutBoxTest, OkAndEscapeCloseTheBox) {
    ScriptedMessageBoxes boxes;
    AboutBox about(boxes);
    about.present();
    press(about, "okButton");
    EXPECT_FALSE(about.isVisible());

    // Presented again so that Escape is tried on a visible box.
    about.present();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

// What the fake launcher found and started.
struct LaunchRecord {
    QStringList installed;  // names that `find` finds, as /usr/bin/<name>
    bool startSucceeds = true;
    QStringList asked;
    QStringList started;

    // find maps an installed name to /usr/bin/<name> and otherwise returns an empty QString to
    // mean not found. start records the path and returns startSucceeds. Both capture this, so the
    // record must outlive the box that uses the launcher.
    ProgramLauncher launcher() {
        return {[this](const QString& name) {
                    asked << name;
                    return installed.contains(name) ? QStringLiteral("/usr/bin/") + name
                                                    : QString();
                },
                [this](const QString& path) {
                    started << path;
                    return startSucceeds;
                }};
    }
};

TEST(AboutBoxTest, SystemInformationStartsTheFirstProgramInstalledOrSaysItIsUnavailable) {
    struct Case {
        const char* name;
        QStringList installed;
        bool startSucceeds;
        QStringList started;
        bool unavailable;
    };
    // With three installed, only the third listed is started, so the launcher's preference order
    // decides, not install order, and only one program starts. In the last case start is tried but
    // fails, which still yields the notice.
    const Case cases[] = {
        {"none installed", {}, true, {}, true},
        {"one installed", {"cpu-x"}, true, {"/usr/bin/cpu-x"}, false},
        {"the more complete one first",
         {"cpu-x", "kinfocenter", "hardinfo"},
         true,
         {"/usr/bin/hardinfo"},
         false},
        {"found but does not start", {"kinfocenter"}, false, {"/usr/bin/kinfocenter"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        LaunchRecord record;
        record.installed = c.installed;
        record.startSucceeds = c.startSucceeds;
        AboutBox about(boxes, record.launcher());
        about.present();

        press(about, "systemInfoButton");

        EXPECT_EQ(record.started, c.started);
        const std::vector<ShownMessage> expected =
            c.unavailable ? std::vector{okMessage(kNoSystemInformation, MessageIcon::none)}
                          : std::vector<ShownMessage>{};
        EXPECT_EQ(boxes.shown(), expected);
        // The box stays open whatever the outcome.
        EXPECT_TRUE(about.isVisible());
    }
}

TEST(AboutBoxTest, TheSystemLauncherLooksOnThePathAndStartsTheProgramWithoutArguments) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString marker = bin.filePath("started");
    QFile program(bin.filePath("kinfocenter"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The script writes its argument count into the marker file, which shows how it was called.
    program.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(marker).toUtf8());
    program.close();
    // The script must be executable by its owner for the PATH lookup to run it.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The current PATH is saved so it can be put back after both presses.
    const QByteArray path = qgetenv("PATH");
    ScriptedMessageBoxes boxes;
    AboutBox about(boxes);
    about.present();

    qputenv("PATH", QFile::encodeName(bin.path()));
    press(about, "systemInfoButton");
    // The start may not finish at once, so the test waits up to 5 s for the marker file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));

    // Points PATH at a directory that does not exist, so nothing is found and the single notice
    // checked below is shown.
    qputenv("PATH", QFile::encodeName(QDir(bin.path()).filePath("empty")));
    press(about, "systemInfoButton");
    qputenv("PATH", path);

    QFile written(marker);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(), "0");  // no arguments
    EXPECT_EQ(boxes.shown(), (std::vector{okMessage(kNoSystemInformation, MessageIcon::none)}));
}

}  // namespace
}  // namespace tallyleaf::testing
