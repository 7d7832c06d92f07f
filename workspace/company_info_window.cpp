/*
 * Builds the dialog that edits the open ledger's company header fields and its 消費税 settings,
 * working on the LedgerModel it is given. showFor fills the boxes from the document only while
 * loaded_ is false, and done sets it back to false, so what was typed survives the wizard hiding
 * the window between steps but is refilled after the dialog closes. In wizard mode 次へ and 戻る only
 * emit signals. In change mode, change() checks the optional closing date, stores it, then
 * copyBoxesToCompany writes the boxes and chosenTaxSettings into the company and accepts.
 * loadedTax_ and entityChosen_ keep settings the user never touched from being written back as
 * explicit choices.
 */
#include "workspace/company_info_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstddef>
#include <initializer_list>

#include "accounts/account_messages.h"
#include "ledger/conversions.h"
#include "ledger/ledger_layout.h"
#include "ledger/ledger_messages.h"
#include "session/tax_pairs.h"
#include "tax/tax_defaults.h"
#include "ui/cp932_inputs.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/window_parts.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// A full-width character, for sizing boxes by the characters they must show.
constexpr char16_t kWideCharacter = u'\u3042';

// Limits the box to `characters` and to the bytes of its header field in code page 932, so that
// nothing typed is cut when the ledger is saved.
QLineEdit* companyBox(const char* objectName, int characters, int headerField, int shownWide) {
    auto* box = named<QLineEdit>(objectName);
    box->setMaxLength(characters);
    const std::size_t fieldBytes = LedgerRecord::span(headerField).width;
    box->setValidator(new Cp932LengthValidator(fieldBytes, box));
    // The window's size is fixed; the box shows this many full-width characters before scrolling.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(shownWide, kWideCharacter)) +
                         16);
    return box;
}

QComboBox* settingChooser(const char* objectName, std::initializer_list<const char*> choices) {
    auto* chooser = named<QComboBox>(objectName);
    for (const char* choice : choices) chooser->addItem(text(choice));
    return chooser;
}

}  // namespace

CompanyInfoWindow::CompanyInfoWindow(LedgerModel& ledgerModel, QWidget* parent)
    : QDialog(parent), ledgerModel_(ledgerModel) {
    setObjectName(QStringLiteral("companyInfoWindow"));
    setWindowTitle(text("基礎情報入力"));
    useFixedFrame(this);

    // The company name takes 50 characters and is sized to show 30 full-width ones; the other two
    // take 15 and show 15, each also held to its header field's bytes.
    companyNameBox_ = companyBox("companyNameBox", 50, layout::header::companyName, 30);
    closingPeriodBox_ = companyBox("closingPeriodBox", 15, layout::header::closingPeriod, 15);
    fiscalYearBox_ = companyBox("fiscalYearBox", 15, layout::header::fiscalYear, 15);

    backButton_ = button("戻る(&B)", "backButton");
    nextButton_ = button("次へ(&N)", "nextButton");
    cancelButton_ = button("キャンセル(&C)", "cancelButton");
    changeButton_ = button("変更(&H)", "changeButton");

    auto* grid = new QGridLayout;
    grid->addWidget(caption("会社名", "companyNameLabel", companyNameBox_), 0, 0);
    grid->addWidget(companyNameBox_, 0, 1, 1, 2);
    grid->addWidget(caption("決算期", "closingPeriodLabel", closingPeriodBox_), 1, 0);
    grid->addWidget(closingPeriodBox_, 1, 1);
    grid->addWidget(hint("例：3月期末、2月20日", "closingPeriodHint"), 1, 2);
    grid->addWidget(caption("年度", "fiscalYearLabel", fiscalYearBox_), 2, 0);
    grid->addWidget(fiscalYearBox_, 2, 1);
    grid->addWidget(hint("例：平成16年度、2004年度", "fiscalYearHint"), 2, 2);
    // The 締め日 box gets no validator here; change() checks it when 変更 is pressed, and a blank box
    // is allowed there.
    closingDateBox_ = named<QLineEdit>("closingDateBox");
    fitTo(closingDateBox_, QStringLiteral("0000/00/00"));
    closingDateLabel_ = caption("締め日", "closingDateLabel", closingDateBox_);
    closingDateHint_ = hint("例：2005/03/31（空欄：最後の仕訳の日付）", "closingDateHint");
    grid->addWidget(closingDateLabel_, 3, 0);
    grid->addWidget(closingDateBox_, 3, 1);
    grid->addWidget(closingDateHint_, 3, 2);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {backButton_, nextButton_, changeButton_, cancelButton_}) {
        buttons->addWidget(b);
    }

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(buildTaxGroup());
    column->addSpacing(8);
    column->addLayout(buttons);
    // With a fixed-size constraint the window follows the layout's size hint, so hiding the 締め日
    // row in showFor also shrinks the window.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // This must follow buildTaxGroup, which creates the choosers listed here. Each pass links one
    // widget to the next, so the 13 widgets take 12 setTabOrder calls.
    QWidget* const order[] = {companyNameBox_,     closingPeriodBox_,    fiscalYearBox_,
                              closingDateBox_,     bookkeepingChooser_,  roundingChooser_,
                              purchaseTaxChooser_, businessTypeChooser_, entityChooser_,
                              backButton_,         nextButton_,          changeButton_,
                              cancelButton_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(nextButton_, &QPushButton::clicked, this, &CompanyInfoWindow::nextRequested);
    connect(backButton_, &QPushButton::clicked, this, &CompanyInfoWindow::backRequested);
    connect(changeButton_, &QPushButton::clicked, this, &CompanyInfoWindow::change);
    // Escape and the close box reject as well: all three leave the company fields alone.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // fillFromDocument's setText also fires this, but it sets the chooser itself at its end, so
    // whatever happens here during the fill is overwritten.
    connect(companyNameBox_, &QLineEdit::textChanged, this, &CompanyInfoWindow::showEntityFromName);
    // activated: only the user's own pick.
    connect(entityChooser_, &QComboBox::activated, this, [this] { entityChosen_ = true; });
    // Only the user's pick of 税抜経理 warns; a loaded ledger that already uses it stays quiet, since
    // activated is not emitted for setCurrentIndex.
    connect(bookkeepingChooser_, &QComboBox::activated, this, [this](int index) {
        if (index == static_cast<int>(TaxSettings::Bookkeeping::taxExcluded)) {
            tellMissingTaxAccounts();
        }
    });
}

QGroupBox* CompanyInfoWindow::buildTaxGroup() {
    // The order of each chooser's items must match its enum's values: chosenTaxSettings and
    // fillFromDocument convert between index and setting with a plain cast.
    bookkeepingChooser_ = settingChooser("bookkeepingChooser", {"税込経理", "税抜経理"});
    roundingChooser_ = settingChooser("roundingChooser", {"切り捨て", "四捨五入", "切り上げ"});
    purchaseTaxChooser_ = settingChooser("purchaseTaxChooser", {"積上げ", "割戻し"});
    businessTypeChooser_ = named<QComboBox>("businessTypeChooser");
    // Business type n sits at index n − 1; for example the third item, index 2, is type 3, and
    // chosenTaxSettings adds the 1 back.
    for (std::uint8_t type = 1; type <= kLastBusinessType; ++type) {
        businessTypeChooser_->addItem(text(messages::businessTypeChoice(type)));
    }
    entityChooser_ = settingChooser("entityChooser", {"個人事業者", "法人"});

    auto* group = new QGroupBox(text("消費税"));
    group->setObjectName(QStringLiteral("taxGroup"));
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, QComboBox*> rows[] = {
        {"経理方式(&K)", bookkeepingChooser_},
        {"端数処理(&R)", roundingChooser_},
        {"仕入税額の計算(&S)", purchaseTaxChooser_},
        {"簡易課税の事業区分(&G)", businessTypeChooser_},
        {"事業者(&J)", entityChooser_},
    };
    int row = 0;
    // Each caption takes its chooser as the second argument, and the rows fill grid rows 0 to 4 in
    // the listed order.
    for (const auto& [captionText, chooser] : rows) {
        grid->addWidget(caption(captionText, chooser), row, 0);
        grid->addWidget(chooser, row, 1);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    return group;
}

void CompanyInfoWindow::showFor(Mode mode) {
    // Only the first showing after a close fills and focuses; a window the wizard hid and shows
    // again keeps what was typed and where the cursor was.
    if (!loaded_) {
        fillFromDocument();
        loaded_ = true;
        companyNameBox_->setFocus();
    }
    const bool wizard = mode == Mode::wizard;
    backButton_->setVisible(wizard);
    nextButton_->setVisible(wizard);
    changeButton_->setVisible(!wizard);
    // change() reports a bad date through messageBoxes_, so the box is shown only where that
    // pointer is set, and never in the wizard.
    const bool closingDate = !wizard && messageBoxes_ != nullptr;
    for (QWidget* part :
         {static_cast<QWidget*>(closingDateBox_), closingDateLabel_, closingDateHint_}) {
        part->setVisible(closingDate);
    }
    nextButton_->setDefault(wizard);
    changeButton_->setDefault(!wizard);
    present(this);
}

// Texts go in as typed, untrimmed; this method neither validates nor reports anything.
void CompanyInfoWindow::copyBoxesToCompany() {
    ledgerModel_.setCompany({companyNameBox_->text().toStdString(),
                             closingPeriodBox_->text().toStdString(),
                             fiscalYearBox_->text().toStdString(), chosenTaxSettings()});
}

TaxSettings CompanyInfoWindow::chosenTaxSettings() const {
    // Starting from loadedTax_ keeps any setting the choosers do not cover as the document had it.
    TaxSettings tax = loadedTax_;
    tax.bookkeeping = static_cast<TaxSettings::Bookkeeping>(bookkeepingChooser_->currentIndex());
    tax.rounding = static_cast<TaxSettings::Rounding>(roundingChooser_->currentIndex());
    tax.purchaseTax = static_cast<TaxSettings::PurchaseTax>(purchaseTaxChooser_->currentIndex());
    const auto type = static_cast<std::uint8_t>(businessTypeChooser_->currentIndex() + 1);
    // A ledger that never chose keeps "none chosen" while the chooser shows the default.
    if (loadedTax_.defaultBusinessType != kNoBusinessType || type != kDefaultBusinessType) {
        tax.defaultBusinessType = type;
    }
    // Otherwise the loaded entity is kept, so a ledger that follows the name keeps doing so.
    if (entityChosen_) {
        tax.entity = entityChooser_->currentIndex() == 0 ? TaxSettings::Entity::soleProprietor
                                                         : TaxSettings::Entity::corporation;
    }
    return tax;
}

void CompanyInfoWindow::showEntityFromName() {
    // Once the user has picked, or the ledger stored an entity, typing a name no longer moves the
    // chooser.
    if (entityChosen_) return;
    const auto entity = effectiveEntity(loadedTax_, companyNameBox_->text().toStdString());
    entityChooser_->setCurrentIndex(entity == TaxSettings::Entity::corporation ? 1 : 0);
}

void CompanyInfoWindow::tellMissingTaxAccounts() {
    // Without message boxes, as in the wizard, nothing is reported.
    if (messageBoxes_ == nullptr) return;
    const LedgerDocument& document = ledgerModel_.document();
    QStringList missing;
    // Each missing account is quoted in 「」 and the names are joined with と; when both exist
    // nothing is shown.
    for (const std::string_view name : {kPurchaseTaxAccount, kSalesTaxAccount}) {
        if (document.findAccountByName(name) == nullptr) {
            missing << QStringLiteral("「") + text(name) + QStringLiteral("」");
        }
    }
    if (missing.isEmpty()) return;
    messageBoxes_->tell(
        text(messages::kTaxAccountsMissingForExcluded).arg(missing.join(QStringLiteral("と"))),
        MessageIcon::information);
}

void CompanyInfoWindow::done(int result) {
    // Every close resets loaded_, whether accepted or rejected, so the next showFor refills from
    // the document.
    loaded_ = false;
    QDialog::done(result);
}

void CompanyInfoWindow::fillFromDocument() {
    const CompanyInfo& company = ledgerModel_.document().company;
    companyNameBox_->setText(QString::fromStdString(company.companyName));
    closingPeriodBox_->setText(QString::fromStdString(company.closingPeriod));
    fiscalYearBox_->setText(QString::fromStdString(company.fiscalYear));
    // The closing date comes from the model, not from the company record.
    closingDateBox_->setText(QString::fromStdString(ledgerModel_.closingDate()));
    loadedTax_ = company.tax;
    bookkeepingChooser_->setCurrentIndex(static_cast<int>(loadedTax_.bookkeeping));
    roundingChooser_->setCurrentIndex(static_cast<int>(loadedTax_.rounding));
    purchaseTaxChooser_->setCurrentIndex(static_cast<int>(loadedTax_.purchaseTax));
    const std::uint8_t type = loadedTax_.defaultBusinessType != kNoBusinessType
                                  ? loadedTax_.defaultBusinessType
                                  : kDefaultBusinessType;
    businessTypeChooser_->setCurrentIndex(type - 1);
    // A stored choice counts as the user's: the name no longer moves it.
    entityChosen_ = loadedTax_.entity != TaxSettings::Entity::fromName;
    entityChooser_->setCurrentIndex(
        effectiveEntity(loadedTax_, company.companyName) == TaxSettings::Entity::corporation ? 1
                                                                                             : 0);
}

void CompanyInfoWindow::change() {
    // The date is only read while its row is visible, which also means messageBoxes_ is set.
    if (closingDateBox_->isVisible()) {
        const std::string typed = closingDateBox_->text().trimmed().toStdString();
        const auto date = formatDate(typed, DatePattern::slashed);
        // A non-empty text that formatDate refuses keeps the dialog open with the text selected,
        // and nothing is stored, neither the date nor the company fields.
        if (!typed.empty() && !date) {
            messageBoxes_->tell(text(messages::kNotADate), MessageIcon::none);
            closingDateBox_->setFocus();
            closingDateBox_->selectAll();
            return;
        }
        // A blank box clears the closing date; a good date is stored in its formatted slashed
        // form, not as typed.
        ledgerModel_.setClosingDate(date.value_or(std::string()));
    }
    copyBoxesToCompany();
    accept();
}

}  // namespace tallyleaf
