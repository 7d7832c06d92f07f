// Finding and inspecting the controls of a window in tests.
#pragma once

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace tallyleaf::testing {

template <typename Widget = QWidget>
Widget* child(const QWidget& window, const char* objectName) {
    auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
    EXPECT_NE(found, nullptr) << objectName;
    return found;
}

inline void press(const QWidget& window, const char* button) {
    child<QPushButton>(window, button)->click();
}

// Fixed size with only a close box in the title bar.
inline void expectFixedFrame(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

// The captions of the window's buttons that are shown, and the default one.
inline QStringList shownButtons(const QWidget& window) {
    QStringList captions;
    for (const QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->isVisibleTo(&window)) captions << b->text();
    }
    return captions;
}
inline QString defaultButton(const QWidget& window) {
    for (const QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->isDefault() && b->isVisibleTo(&window)) return b->text();
    }
    return {};
}

}  // namespace tallyleaf::testing
