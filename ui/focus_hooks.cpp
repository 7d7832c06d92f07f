/*
 * Attaches a filter object to a control that runs an action on one type of focus event, skipping
 * focus changes that come from window activation or popups.
 */
#include "ui/focus_hooks.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

#include <utility>

namespace tallyleaf {
namespace {

class FocusHook final : public QObject {
public:
    FocusHook(QWidget* control, QEvent::Type type, std::function<void()> action)
        : QObject(control), type_(type), action_(std::move(action)) {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == type_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                action_();
            }
        }
        // Returning false lets the control still handle its own focus event.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

}  // namespace

void onFocusEnter(QWidget* control, std::function<void()> action) {
    new FocusHook(control, QEvent::FocusIn, std::move(action));
}

void onFocusLeave(QWidget* control, std::function<void()> action) {
    new FocusHook(control, QEvent::FocusOut, std::move(action));
}

}  // namespace tallyleaf
