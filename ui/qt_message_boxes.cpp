#include "ui/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace tallyleaf {
namespace {

QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::error:
            return QMessageBox::Critical;
        case MessageIcon::information:
            return QMessageBox::Information;
        case MessageIcon::question:
            return QMessageBox::Question;
        case MessageIcon::warning:
            return QMessageBox::Warning;
        case MessageIcon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::yes:
            return QMessageBox::Yes;
        case MessageAnswer::no:
            return QMessageBox::No;
        case MessageAnswer::ok:
            break;
    }
    return QMessageBox::Ok;
}

}  // namespace

MessageAnswer QtMessageBoxes::show(const QString& text, MessageIcon icon, MessageButtons buttons,
                                   MessageAnswer defaultButton) {
    const auto standardButtons = buttons == MessageButtons::yesNo
                                     ? QMessageBox::Yes | QMessageBox::No
                                     : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(toQt(icon), QStringLiteral("Tallyleaf"), text, standardButtons,
                    QApplication::activeWindow());
    box.setDefaultButton(toQt(defaultButton));
    // Closing a Yes/No box with Escape or the close box means No.
    if (buttons == MessageButtons::yesNo) box.setEscapeButton(QMessageBox::No);

    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::yes;
        case QMessageBox::No:
            return MessageAnswer::no;
        default:
            return MessageAnswer::ok;
    }
}

}  // namespace tallyleaf
