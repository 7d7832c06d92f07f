/*
 * Checks CompanyInfoWindow over a model whose company is 株式会社見本商店: the three text boxes with their
 * labels and limits, the buttons each mode shows, and when the boxes are filled from the model.
 * The boxes are loaded on first showing and stay loaded, keeping what was typed, until the window
 * is closed or 変更 is pressed. Closing by cancel, Escape or the close box copies nothing, while 変更
 * copies the boxes exactly as typed. CompanyTaxSettingsTest adds the five tax choosers. Their
 * shown defaults are stored as nothing chosen, their picks round-trip through the model, and
 * choosing 税抜経理 tells which tax accounts the chart lacks.
 */
#include "workspace/company_info_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/entry_test_support.h"
#include "tests/support/qt_text.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/window_test_support.h"
#include "ui/cp932_inputs.h"
#include "ui/ledger_model.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf::testing {
namespace {

// Button order is not part of what the mode test checks, so both lists are sorted before
// comparing.
QStringList sorted(QStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

class CompanyInfoWindowTest : public ::testing::Test {
protected:
    CompanyInfoWindowTest() { ledgerModel.setCompany({"株式会社見本商店", "3月期末", "2004年度"}); }

    QLineEdit* box(const char* name) const { return child<QLineEdit>(window, name); }
    void type(const char* companyName, const char* closingPeriod, const char* fiscalYear) const {
        box("companyNameBox")->setText(q(companyName));
        box("closingPeriodBox")->setText(q(closingPeriod));
        box("fiscalYearBox")->setText(q(fiscalYear));
    }
    QStringList shownTexts() const {
        return {box("companyNameBox")->text(), box("closingPeriodBox")->text(),
                box("fiscalYearBox")->text()};
    }

    LedgerModel ledgerModel;
    CompanyInfoWindow window{ledgerModel};
};

TEST_F(CompanyInfoWindowTest, LabelsNameTheirBoxesWhichHoldWhatTheFileFieldHolds) {
    window.showFor(CompanyInfoWindow::Mode::change);
    EXPECT_EQ(window.objectName(), "companyInfoWindow");
    EXPECT_EQ(window.windowTitle(), q("基礎情報入力"));
    expectFixedFrame(window);

    struct Box {
        const char* label;
        const char* caption;
        const char* box;
        int maxLength;
        std::size_t maxBytes;  // the header field's width in code page 932
    };
    // Each character limit is half the byte width, so a box full of two-byte characters fills the
    // field exactly.
    const Box boxes[] = {
        {"companyNameLabel", "会社名", "companyNameBox", 50, 100},
        {"closingPeriodLabel", "決算期", "closingPeriodBox", 15, 30},
        {"fiscalYearLabel", "年度", "fiscalYearBox", 15, 30},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box);
        const auto* label = child<QLabel>(window, b.label);
        EXPECT_EQ(label->text(), q(b.caption));
        EXPECT_EQ(label->buddy(), box(b.box));
        EXPECT_EQ(box(b.box)->maxLength(), b.maxLength);
        const auto* validator = qobject_cast<const Cp932LengthValidator*>(box(b.box)->validator());
        ASSERT_NE(validator, nullptr);
        EXPECT_EQ(validator->maxBytes(), b.maxBytes);
    }
    EXPECT_EQ(child<QLabel>(window, "closingPeriodHint")->text(), q("例：3月期末、2月20日"));
    EXPECT_EQ(child<QLabel>(window, "fiscalYearHint")->text(), q("例：平成16年度、2004年度"));
}

TEST_F(CompanyInfoWindowTest, TypingStopsAtTheLimitAndRefusesWhatCodePage932Lacks) {
    window.showFor(CompanyInfoWindow::Mode::change);
    QLineEdit* period = box("closingPeriodBox");
    period->clear();
    commitText(period, QString(15, QChar(0x5E73)));  // 平 x 15: 30 bytes, the field's width
    // After 30 bytes a one-byte "1" would make 31, and the 15-character limit is reached as well,
    // so the text stays unchanged.
    QTest::keyClicks(period, "1");
    EXPECT_EQ(period->text(), QString(15, QChar(0x5E73)));

    QLineEdit* name = box("companyNameBox");
    name->clear();
    commitText(name, q("見本\u2603"));  // a snowman has no code in code page 932
    // The whole committed text is refused, not only the snowman, so the box stays empty.
    EXPECT_EQ(name->text(), QString());
}

TEST_F(CompanyInfoWindowTest, EachModeShowsItsButtonsAndDefault) {
    struct Case {
        CompanyInfoWindow::Mode mode;
        QStringList shown;
        const char* defaultButton;
    };
    const Case cases[] = {
        {CompanyInfoWindow::Mode::wizard,
         {q("戻る(&B)"), q("次へ(&N)"), q("キャンセル(&C)")},
         "次へ(&N)"},
        {CompanyInfoWindow::Mode::change, {q("変更(&H)"), q("キャンセル(&C)")}, "変更(&H)"},
    };
    // Each mode once from closed and once while the other mode is shown.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.defaultButton);
            window.showFor(c.mode);
            EXPECT_EQ(sorted(shownButtons(window)), sorted(c.shown));
            EXPECT_EQ(defaultButton(window), q(c.defaultButton));
        }
        // Closing between rounds makes the wizard start each round from closed.
        window.close();
    }
}

TEST_F(CompanyInfoWindowTest, BoxesAreFilledWhenLoadedAndKeptUntilClosed) {
    window.showFor(CompanyInfoWindow::Mode::change);
    EXPECT_EQ(shownTexts(), (QStringList{q("株式会社見本商店"), q("3月期末"), q("2004年度")}));

    // The model changes while the box holds "typed". The window is hidden rather than closed, so
    // showing it again keeps "typed" instead of reloading.
    type("typed", "", "");
    ledgerModel.setCompany({"other", "", ""});
    window.hide();  // as the wizard's 戻る hides it
    window.showFor(CompanyInfoWindow::Mode::wizard);
    EXPECT_EQ(shownTexts().front(), "typed");

    // Closing unloads the boxes, so the next showing reads the model's "other".
    window.close();
    EXPECT_FALSE(window.isLoaded());
    window.showFor(CompanyInfoWindow::Mode::change);
    EXPECT_EQ(shownTexts().front(), "other");
}

TEST_F(CompanyInfoWindowTest, ChangeCopiesTheBoxesAsTypedEvenWhenEmpty) {
    QSignalSpy companyChanged(&ledgerModel, &LedgerModel::companyChanged);
    window.showFor(CompanyInfoWindow::Mode::change);
    // Empty boxes are copied as empty, giving a default CompanyInfo, and companyChanged fires
    // once.
    type("", "", "");
    press(window, "changeButton");

    EXPECT_EQ(ledgerModel.document().company, CompanyInfo{});
    EXPECT_EQ(companyChanged.count(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isLoaded());

    window.showFor(CompanyInfoWindow::Mode::change);
    // Spaces around the name are kept, not trimmed.
    type(" 新商店 ", "2月20日", "平成16年度");
    QTest::keyClick(box("fiscalYearBox"), Qt::Key_Return);  // Enter presses the default 変更
    EXPECT_EQ(ledgerModel.document().company, (CompanyInfo{" 新商店 ", "2月20日", "平成16年度"}));
}

TEST_F(CompanyInfoWindowTest, CancelEscapeAndTheCloseBoxLeaveTheCompanyAlone) {
    const CompanyInfo before = ledgerModel.document().company;
    // Each way must hide and unload the window in both modes without touching the company.
    const std::function<void()> ways[] = {
        [&] { press(window, "cancelButton"); },
        [&] { QTest::keyClick(box("companyNameBox"), Qt::Key_Escape); },
        [&] { window.close(); },
    };
    for (const auto& mode : {CompanyInfoWindow::Mode::wizard, CompanyInfoWindow::Mode::change}) {
        for (const auto& closeWindow : ways) {
            window.showFor(mode);
            type("x", "y", "z");
            closeWindow();
            EXPECT_FALSE(window.isVisible());
            EXPECT_FALSE(window.isLoaded());
            EXPECT_EQ(ledgerModel.document().company, before);
        }
    }
}

class CompanyTaxSettingsTest : public CompanyInfoWindowTest {
protected:
    QComboBox* chooser(const char* name) const { return child<QComboBox>(window, name); }
    QStringList shownSettings() const {
        QStringList shown;
        for (const char* name : kChoosers) shown << chooser(name)->currentText();
        return shown;
    }
    // As the user picks, so that the window takes it for the user's choice.
    void pick(const char* name, int index) const {
        QComboBox* c = chooser(name);
        c->setFocus(Qt::MouseFocusReason);
        c->setCurrentIndex(index - 1);
        QTest::keyClick(c, Qt::Key_Down);
        ASSERT_EQ(c->currentIndex(), index);
    }

    static constexpr const char* kChoosers[] = {"bookkeepingChooser", "roundingChooser",
                                                "purchaseTaxChooser", "businessTypeChooser",
                                                "entityChooser"};
    ScriptedMessageBoxes boxes;
};

TEST_F(CompanyTaxSettingsTest, TheChoosersAreNamedAndStartFromTheDefaults) {
    window.showFor(CompanyInfoWindow::Mode::change);
    const std::pair<const char*, const char*> captions[] = {
        {"bookkeepingChooser", "経理方式(&K)"},
        {"roundingChooser", "端数処理(&R)"},
        {"purchaseTaxChooser", "仕入税額の計算(&S)"},
        {"businessTypeChooser", "簡易課税の事業区分(&G)"},
        {"entityChooser", "事業者(&J)"},
    };
    for (const auto& [name, text] : captions) {
        const auto* label = child<QLabel>(window, (std::string(name) + "Label").c_str());
        EXPECT_EQ(label->text(), q(text)) << name;
        EXPECT_EQ(label->buddy(), chooser(name)) << name;
    }
    // 株式会社 in the name: a corporation until the user says otherwise.
    EXPECT_EQ(shownSettings(), (QStringList{q("税込経理"), q("切り捨て"), q("積上げ"),
                                            q("第五種（サービス業等）"), q("法人")}));
    // With 株式会社 gone from the name, the shown entity follows it to 個人事業者.
    box("companyNameBox")->setText(q("見本商店"));
    EXPECT_EQ(chooser("entityChooser")->currentText(), q("個人事業者"));

    press(window, "changeButton");
    // Nothing chosen is stored as nothing chosen.
    EXPECT_EQ(ledgerModel.document().company.tax, TaxSettings{});
}

TEST_F(CompanyTaxSettingsTest, ChosenSettingsAreSavedAndShownAgain) {
    window.showFor(CompanyInfoWindow::Mode::change);
    pick("bookkeepingChooser", 1);
    pick("roundingChooser", 1);
    pick("purchaseTaxChooser", 1);
    pick("businessTypeChooser", 1);
    pick("entityChooser", 0);
    // After an explicit pick, the entity no longer follows the name.
    box("companyNameBox")->setText(q("株式会社見本"));
    EXPECT_EQ(chooser("entityChooser")->currentText(), q("個人事業者"));
    press(window, "changeButton");

    const TaxSettings expected{TaxSettings::Bookkeeping::taxExcluded, TaxSettings::Rounding::halfUp,
                               TaxSettings::PurchaseTax::fromTotals, 2,
                               TaxSettings::Entity::soleProprietor};
    EXPECT_EQ(ledgerModel.document().company.tax, expected);

    // Shown again, the choosers read the stored picks. Pressing 変更 without touching them stores
    // the same settings.
    window.showFor(CompanyInfoWindow::Mode::change);
    EXPECT_EQ(shownSettings(), (QStringList{q("税抜経理"), q("四捨五入"), q("割戻し"),
                                            q("第二種（小売業等）"), q("個人事業者")}));
    press(window, "changeButton");
    EXPECT_EQ(ledgerModel.document().company.tax, expected);
}

TEST_F(CompanyTaxSettingsTest, TaxExcludedWithoutTheTaxAccountsIsToldWhichAreMissing) {
    window.setMessageBoxes(&boxes);
    // The expected text names both accounts, since the sample chart has neither.
    const std::string missingBoth = QString::fromUtf8(messages::kTaxAccountsMissingForExcluded)
                                        .arg(q("「仮払消費税」と「仮受消費税」"))
                                        .toStdString();
    window.showFor(CompanyInfoWindow::Mode::change);
    pick("bookkeepingChooser", 1);
    EXPECT_EQ(boxes.shown(), std::vector{okMessage(missingBoth.c_str(), MessageIcon::information)});
    window.close();

    // Forgetting the recorded boxes lets the second check see only what is shown after it.
    boxes.forget();
    // With both tax accounts in the chart, choosing 税抜経理 shows no message.
    ledgerModel.replaceChart({{"150", "仮払消費税", "資産", "", "", "0", {}},
                              {"250", "仮受消費税", "負債", "", "", "0", {}}});
    window.showFor(CompanyInfoWindow::Mode::change);
    pick("bookkeepingChooser", 1);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace tallyleaf::testing
