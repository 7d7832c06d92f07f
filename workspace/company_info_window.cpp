#include "workspace/company_info_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstddef>

#include "ledger/conversions.h"
#include "ledger/ledger_layout.h"
#include "ledger/ledger_messages.h"
#include "ui/cp932_inputs.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/window_parts.h"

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

}  // namespace

CompanyInfoWindow::CompanyInfoWindow(LedgerModel& ledgerModel, QWidget* parent)
    : QDialog(parent), ledgerModel_(ledgerModel) {
    setObjectName(QStringLiteral("companyInfoWindow"));
    setWindowTitle(text("基礎情報入力"));
    useFixedFrame(this);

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
    column->addSpacing(8);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* const order[] = {companyNameBox_, closingPeriodBox_, fiscalYearBox_, closingDateBox_,
                              backButton_,     nextButton_,       changeButton_,  cancelButton_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(nextButton_, &QPushButton::clicked, this, &CompanyInfoWindow::nextRequested);
    connect(backButton_, &QPushButton::clicked, this, &CompanyInfoWindow::backRequested);
    connect(changeButton_, &QPushButton::clicked, this, &CompanyInfoWindow::change);
    // Escape and the close box reject as well: all three leave the company fields alone.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void CompanyInfoWindow::showFor(Mode mode) {
    if (!loaded_) {
        fillFromDocument();
        loaded_ = true;
        companyNameBox_->setFocus();
    }
    const bool wizard = mode == Mode::wizard;
    backButton_->setVisible(wizard);
    nextButton_->setVisible(wizard);
    changeButton_->setVisible(!wizard);
    const bool closingDate = !wizard && messageBoxes_ != nullptr;
    for (QWidget* part :
         {static_cast<QWidget*>(closingDateBox_), closingDateLabel_, closingDateHint_}) {
        part->setVisible(closingDate);
    }
    nextButton_->setDefault(wizard);
    changeButton_->setDefault(!wizard);
    present(this);
}

void CompanyInfoWindow::copyBoxesToCompany() {
    ledgerModel_.setCompany({companyNameBox_->text().toStdString(),
                             closingPeriodBox_->text().toStdString(),
                             fiscalYearBox_->text().toStdString()});
}

void CompanyInfoWindow::done(int result) {
    loaded_ = false;
    QDialog::done(result);
}

void CompanyInfoWindow::fillFromDocument() {
    const CompanyInfo& company = ledgerModel_.document().company;
    companyNameBox_->setText(QString::fromStdString(company.companyName));
    closingPeriodBox_->setText(QString::fromStdString(company.closingPeriod));
    fiscalYearBox_->setText(QString::fromStdString(company.fiscalYear));
    closingDateBox_->setText(QString::fromStdString(ledgerModel_.closingDate()));
}

void CompanyInfoWindow::change() {
    if (closingDateBox_->isVisible()) {
        const std::string typed = closingDateBox_->text().trimmed().toStdString();
        const auto date = formatDate(typed, DatePattern::slashed);
        if (!typed.empty() && !date) {
            messageBoxes_->tell(text(messages::kNotADate), MessageIcon::none);
            closingDateBox_->setFocus();
            closingDateBox_->selectAll();
            return;
        }
        ledgerModel_.setClosingDate(date.value_or(std::string()));
    }
    copyBoxesToCompany();
    accept();
}

}  // namespace tallyleaf
