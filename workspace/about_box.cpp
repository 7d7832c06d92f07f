#include "workspace/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "ui/message_boxes.h"
#include "ui/window_parts.h"
#include "workspace/workspace_messages.h"

// The program's identity comes from the build (project() in the top CMakeLists.txt).
#ifndef TALLYLEAF_TITLE
#error "TALLYLEAF_TITLE must be defined by the build"
#endif
#ifndef TALLYLEAF_VERSION
#error "TALLYLEAF_VERSION must be defined by the build"
#endif

namespace tallyleaf {
namespace {

using namespace window_parts;

constexpr int kIconSize = 32;

// Makes a named label with the given text; it is parented when a layout places it.
QLabel* line(const QString& content, const char* objectName) {
    auto* label = new QLabel(content);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

}  // namespace

AboutBox::AboutBox(MessageBoxes& messageBoxes, ProgramLauncher launcher, QWidget* parent)
    : QDialog(parent), messageBoxes_(messageBoxes), launcher_(std::move(launcher)) {
    const QString title = QStringLiteral(TALLYLEAF_TITLE);
    setObjectName(QStringLiteral("frmAbout"));
    // The caption is the build title followed by the version-information suffix.
    setWindowTitle(title + text("のﾊﾞｰｼﾞｮﾝ情報"));
    useFixedFrame(this);

    auto* icon = named<QLabel>("programIcon");
    icon->setFixedSize(kIconSize, kIconSize);
    // Scales the application's window icon to 32 by 32 pixels for the label.
    icon->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));

    auto* titleLine = line(title, "titleLabel");
    QFont titleFont = titleLine->font();
    // Enlarges the title by half; for example, a 9-point font becomes 13.5 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    titleLine->setFont(titleFont);

    auto* identity = new QVBoxLayout;
    identity->addWidget(titleLine);
    identity->addWidget(line(text("ﾊﾞｰｼﾞｮﾝ ") + QStringLiteral(TALLYLEAF_VERSION), "versionLabel"));
    identity->addSpacing(8);
    identity->addWidget(line(text("ｱﾌﾟﾘｹｰｼｮﾝの説明"), "descriptionHeading"));
    identity->addWidget(line(text("中小事業者向けの簡易会計システム"), "descriptionLabel"));

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(identity, 1);

    auto* separator = named<QFrame>("separatorLine");
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* warning = line(text("警告: このプログラムは著作権法によって保護されています。"
                              "このプログラムの全部または一部を権利者の許諾なく複製、改変"
                              "または頒布することは、法律で禁じられています。"),
                         "warningLabel");
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapped text gives no width of its own; without one the fixed-size box would be narrow.
    warning->setFixedWidth(warning->fontMetrics().horizontalAdvance(QString(20, QChar(0x3042))));

    auto* ok = button("OK", "okButton");
    auto* systemInformation = button("ｼｽﾃﾑ情報(&S)...", "systemInfoButton");
    // As the default button, OK also answers Enter.
    ok->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(systemInformation);
    // The stretch keeps both buttons at the top, beside the warning text.
    buttons->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(warning, 1);
    bottom->addSpacing(12);
    bottom->addLayout(buttons);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addSpacing(8);
    column->addWidget(separator);
    column->addLayout(bottom);
    // `SetFixedSize` holds the box at its layout's size hint, so it cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Escape and the close box reject, which closes the box just as OK does.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(systemInformation, &QPushButton::clicked, this, &AboutBox::showSystemInformation);
}

// Uses the same `window_parts::present` that the report settings dialog uses to show itself or
// bring itself forward.
void AboutBox::present() { window_parts::present(this); }

// Returns quietly when the launcher starts system information; only a failed start shows a
// message.
void AboutBox::showSystemInformation() {
    if (startSystemInformation(launcher_)) return;
    messageBoxes_.tell(text(messages::kNoSystemInformation), MessageIcon::none);
}

}  // namespace tallyleaf
