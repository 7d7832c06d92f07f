// Small pieces from which the program's secondary windows are built, so that each names its
// controls, fixes its frame and comes forward in the same way.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "ui/utf8_text.h"

namespace tallyleaf::window_parts {

template <typename Widget>
Widget* named(const char* objectName) {
    auto* widget = new Widget;
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

inline QPushButton* button(const char* caption, const char* objectName) {
    auto* pushButton = new QPushButton(text(caption));
    pushButton->setObjectName(QString::fromLatin1(objectName));
    return pushButton;
}

// A label that names its box, so that mnemonics and screen readers find the box by it.
inline QLabel* caption(const char* captionText, const char* objectName, QWidget* box) {
    auto* label = new QLabel(text(captionText));
    label->setObjectName(QString::fromLatin1(objectName));
    label->setBuddy(box);
    return label;
}

// A caption named after its box (objectName + "Label") and buddy of it.
inline QLabel* caption(const char* captionText, QWidget* box) {
    auto* label = new QLabel(text(captionText));
    label->setObjectName(box->objectName() + QStringLiteral("Label"));
    label->setBuddy(box);
    return label;
}

// Wide enough to show its longest text without scrolling, in windows whose size is fixed.
inline void fitTo(QLineEdit* box, const QString& longest) {
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(longest) + 16);
}

// An example of what to type; drawn greyed because it is a hint, not data.
inline QLabel* hint(const char* hintText, const char* objectName) {
    auto* label = new QLabel(text(hintText));
    label->setObjectName(QString::fromLatin1(objectName));
    label->setEnabled(false);
    return label;
}

// A title bar with only the close box: no minimise or maximise. The size is fixed by the
// window's layout (QLayout::SetFixedSize).
inline void useFixedFrame(QDialog* window) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
}

// Shows a modeless window, or brings it forward when it is already shown.
inline void present(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace tallyleaf::window_parts
