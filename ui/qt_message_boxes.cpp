/*
 * Shows each MessageBoxes request as a modal QMessageBox over the active window. The program's
 * icon and answer enums map to Qt's, the button set follows the requested kind, and the button the
 * user clicked maps back to an answer.
 */
#include "ui/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace tallyleaf {
namespace {

// MessageIcon::none, or any value outside the enum, becomes NoIcon.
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

// ok, or any value outside the enum, becomes Qt's Ok.
QMessageBox::StandardButton toQt(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::yes:
            return QMessageBox::Yes;
        case MessageAnswer::no:
            return QMessageBox::No;
        case MessageAnswer::cancel:
            return QMessageBox::Cancel;
        case MessageAnswer::ok:
            break;
    }
    return QMessageBox::Ok;
}

}  // namespace

MessageAnswer QtMessageBoxes::show(const QString& text, MessageIcon icon, MessageButtons buttons,
                                   MessageAnswer defaultButton) {
    // Ok alone is the starting set, so an ok request keeps a single OK button.
    QMessageBox::StandardButtons standardButtons = QMessageBox::Ok;
    if (buttons == MessageButtons::yesNo) standardButtons = QMessageBox::Yes | QMessageBox::No;
    if (buttons == MessageButtons::yesNoCancel) {
        standardButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // The title is always the program's name, and the box is parented to whichever window is
    // active.
    QMessageBox box(toQt(icon), QStringLiteral("Tallyleaf"), text, standardButtons,
                    QApplication::activeWindow());
    box.setDefaultButton(toQt(defaultButton));
    // Closing a Yes/No box with Escape or the close box means No.
    if (buttons == MessageButtons::yesNo) box.setEscapeButton(QMessageBox::No);
    // With Cancel there, Escape means the safe choice: leave everything as it is.
    if (buttons == MessageButtons::yesNoCancel) box.setEscapeButton(QMessageBox::Cancel);

    // exec returns the standard button clicked. Ok, or anything unmatched, is answered as ok.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::yes;
        case QMessageBox::No:
            return MessageAnswer::no;
        case QMessageBox::Cancel:
            return MessageAnswer::cancel;
        default:
            return MessageAnswer::ok;
    }
}

}  // namespace tallyleaf
