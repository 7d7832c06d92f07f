#include "windows/accounts/account_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/cp932_inputs.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

QComboBox* classChooser(const char* objectName) {
    auto* chooser = named<QComboBox>(objectName);
    // The choosers start empty; size them for the longest choice (その他有価証券評価差額金).
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser->setMinimumContentsLength(13);
    return chooser;
}

QLineEdit* openingBalanceBox() {
    auto* box = named<QLineEdit>("Text1");
    equipAmountBox(box);
    box->setText(QStringLiteral("0"));
    fitTo(box, QStringLiteral("-99,999,999,999,999"));
    return box;
}

}  // namespace

AccountRow AccountFields::inputs() const {
    return {code->text().toStdString(),          name->text().toStdString(),
            class1->currentText().toStdString(), class2->currentText().toStdString(),
            class3->currentText().toStdString(), openingBalance->text().toStdString()};
}

void AccountFields::applyOpeningBalanceRule() const {
    const bool editable = openingBalanceEditable(class1->currentText().toStdString());
    if (!editable) openingBalance->setText(QStringLiteral("0"));
    openingBalance->setEnabled(editable);
}

void AccountFields::offerClass1() const {
    fillChooser(class1, class1Choices());
    class1->setCurrentIndex(-1);
}

bool AccountFields::refillClass2() const {
    class2->clear();
    if (class1->currentIndex() < 0) return false;
    fillChooser(class2, class2Choices(class1->currentText().toStdString(), choices));
    return true;
}

void AccountFields::refillClass3() const {
    fillChooser(class3, class3Choices(class2->currentText().toStdString(), choices));
}

AccountFields makeAccountFields(ClassChoiceSet choices,
                                const std::vector<QPushButton*>& frameButtons) {
    AccountFields fields;
    fields.choices = choices;
    fields.code = named<QLineEdit>("Text3");
    fields.code->setMaxLength(kAccountCodeLength);
    fields.code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitTo(fields.code, QStringLiteral("00000000"));

    fields.name = named<QLineEdit>("Text4");
    fields.name->setMaxLength(kAccountNameLength);
    fields.name->setValidator(new Cp932LengthValidator(kAccountNameBytes, fields.name));
    fitTo(fields.name, QString(kAccountNameLength, QChar(0x3042)));

    fields.class1 = classChooser("Combo1");
    fields.class2 = classChooser("Combo2");
    fields.class3 = classChooser("Combo3");
    fields.openingBalance = openingBalanceBox();

    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        {"コード（4桁まで、英字不可）", fields.code},
        {"勘定科目", fields.name},
        {"所属1", fields.class1},
        {"所属2", fields.class2},
        {"所属3", fields.class3},
        {"期首残高", fields.openingBalance},
    };
    int row = 0;
    for (const auto& [captionText, box] : rows) {
        grid->addWidget(caption(captionText, box), row, 0);
        // The code box is narrow: it holds four characters.
        grid->addWidget(box, row, 1, box == fields.code ? Qt::AlignLeft : Qt::Alignment());
        ++row;
    }
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : frameButtons) buttons->addWidget(button);

    fields.frame = new QGroupBox(text("勘定科目追加・変更"));
    fields.frame->setObjectName(QStringLiteral("Frame1"));
    auto* column = new QVBoxLayout(fields.frame);
    column->addLayout(grid);
    column->addSpacing(6);
    column->addLayout(buttons);
    return fields;
}

void fillChooser(QComboBox* chooser, const std::vector<std::string>& choices) {
    chooser->clear();
    for (const std::string& choice : choices) chooser->addItem(QString::fromStdString(choice));
    if (!choices.empty()) chooser->setCurrentIndex(0);
}

}  // namespace tallyleaf
