/*
 * Builds the account input widgets and their captions into one group box, and converts between
 * those widgets and an AccountRow. In the 税区分 chooser, index 0 is the default and index i + 1 is
 * kAllTaxCodes[i]. In the 事業区分 chooser, index n is business type n. inputs and showAttributes rely
 * on these layouts. The class choosers start empty and are filled only when callers invoke
 * offerClass1, refillClass2 or refillClass3, each going through fillChooser. makeAccountFields
 * also keeps the default 税区分 entry in step with the name and class1.
 */
#include "windows/accounts/account_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "accounts/account_messages.h"
#include "tax/tax_defaults.h"
#include "ui/cp932_inputs.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

QComboBox* classChooser(const char* objectName) {
    auto* chooser = named<QComboBox>(objectName);
    // The choosers start empty; size them for the longest choice (その他有価証券評価差額金).
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy the width comes from the minimum contents length rather than the entries,
    // so later fills do not resize the chooser.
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

QComboBox* accountTaxCodeChooser() {
    auto* chooser = named<QComboBox>("taxCodeChooser");
    chooser->addItem(QString());  // the default, named by showDefaultTaxCode
    // The order of kAllTaxCodes fixes the index mapping used by inputs and showAttributes.
    for (const TaxCode code : kAllTaxCodes) {
        const std::string_view label = taxCodeLabel(code);
        chooser->addItem(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    }
    return chooser;
}

QComboBox* businessTypeChooser() {
    auto* chooser = named<QComboBox>("businessTypeChooser");
    chooser->addItem(text(messages::kDefaultBusinessTypeChoice));
    // Entry n is business type n, for example type 3 at index 3; index 0 is the default.
    for (std::uint8_t type = 1; type <= kLastBusinessType; ++type) {
        chooser->addItem(text(messages::businessTypeChoice(type)));
    }
    return chooser;
}

}  // namespace

AccountRow AccountFields::inputs() const {
    AccountRow row{code->text().toStdString(),          name->text().toStdString(),
                   class1->currentText().toStdString(), class2->currentText().toStdString(),
                   class3->currentText().toStdString(), openingBalance->text().toStdString()};
    // Index 0 is the default; index i + 1 the code kAllTaxCodes[i].
    if (const int index = taxCode->currentIndex(); index > 0) {
        // For example, index 1 gives kAllTaxCodes[0]. Index 0, or -1 on an empty chooser, leaves
        // taxCode at AccountRow's initial value.
        row.attributes.taxCode = kAllTaxCodes[static_cast<std::size_t>(index - 1)];
    }
    row.attributes.businessType =
        static_cast<std::uint8_t>(std::max(0, businessType->currentIndex()));
    return row;
}

void AccountFields::showAttributes(const AccountAttributes& attributes) const {
    int index = 0;
    if (attributes.taxCode) {
        for (std::size_t i = 0; i < kAllTaxCodes.size(); ++i) {
            // Attributes with no taxCode, or a code not in kAllTaxCodes, keep index 0.
            if (kAllTaxCodes[i] == *attributes.taxCode) index = static_cast<int>(i) + 1;
        }
    }
    taxCode->setCurrentIndex(index);
    businessType->setCurrentIndex(
        attributes.businessType <= kLastBusinessType ? attributes.businessType : 0);
}

void AccountFields::showDefaultTaxCode() const {
    const TaxCode code =
        defaultTaxCode(name->text().toStdString(), class1->currentText().toStdString());
    const std::string_view label = taxCodeLabel(code);
    const QString shown =
        code == TaxCode::none
            ? text(messages::kNoTaxCode)
            : QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    // Only the text of entry 0 changes; the current selection stays where it is.
    taxCode->setItemText(0, text(messages::kDefaultTaxCodeChoice).arg(shown));
}

void AccountFields::applyOpeningBalanceRule() const {
    const bool editable = openingBalanceEditable(class1->currentText().toStdString());
    // The reset ensures a disabled box never passes a non-zero balance into inputs().
    if (!editable) openingBalance->setText(QStringLiteral("0"));
    openingBalance->setEnabled(editable);
}

void AccountFields::offerClass1() const {
    fillChooser(class1, class1Choices());
    // fillChooser selects the first entry, so this undoes it. The user must pick, and refillClass2
    // sees -1 until then.
    class1->setCurrentIndex(-1);
}

bool AccountFields::refillClass2() const {
    class2->clear();
    // With no class1 selected, class2 stays empty and the caller is told so.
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
    // The validator caps the CP932 byte count on top of the 15-character limit, since full-width
    // characters take more bytes.
    fields.name->setValidator(new Cp932LengthValidator(kAccountNameBytes, fields.name));
    // The box is sized for fifteen full-width characters, the widest name it can hold.
    fitTo(fields.name, QString(kAccountNameLength, QChar(0x3042)));

    fields.class1 = classChooser("Combo1");
    fields.class2 = classChooser("Combo2");
    fields.class3 = classChooser("Combo3");
    fields.openingBalance = openingBalanceBox();
    fields.taxCode = accountTaxCodeChooser();
    fields.businessType = businessTypeChooser();

    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        {"コード（4桁まで、英字不可）", fields.code},
        {"勘定科目", fields.name},
        {"所属1", fields.class1},
        {"所属2", fields.class2},
        {"所属3", fields.class3},
        {"期首残高", fields.openingBalance},
        {"税区分(&Z)", fields.taxCode},
        {"簡易課税の事業区分(&G)", fields.businessType},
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

    // The default follows what the name and class1 say, as they change.
    const AccountFields shown = fields;
    QObject::connect(fields.name, &QLineEdit::textChanged, fields.taxCode,
                     [shown] { shown.showDefaultTaxCode(); });
    QObject::connect(fields.class1, &QComboBox::currentTextChanged, fields.taxCode,
                     [shown] { shown.showDefaultTaxCode(); });
    // No signal has fired yet, so the default label is set once here.
    fields.showDefaultTaxCode();

    fields.frame = new QGroupBox(text("勘定科目追加・変更"));
    fields.frame->setObjectName(QStringLiteral("Frame1"));
    // Installing the layout on the frame reparents every widget in the grid and button row to the
    // frame.
    auto* column = new QVBoxLayout(fields.frame);
    column->addLayout(grid);
    column->addSpacing(6);
    column->addLayout(buttons);
    return fields;
}

void fillChooser(QComboBox* chooser, const std::vector<std::string>& choices) {
    chooser->clear();
    for (const std::string& choice : choices) chooser->addItem(QString::fromStdString(choice));
    // An empty list leaves the chooser with no entries and index -1, so currentText() is empty.
    if (!choices.empty()) chooser->setCurrentIndex(0);
}

}  // namespace tallyleaf
