/*
 * A fixed-size, application-modal dialog with a notice and a progress bar. start resets and
 * centres it, reportDone posts bar updates to the window's thread, and finish closes it.
 * finishing_ gates closeEvent, so only finish can close it, and Escape is swallowed.
 */
#include "windows/reports/progress_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/window_parts.h"

namespace tallyleaf {

using namespace window_parts;

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent), bar_(named<QProgressBar>("ProgressBar1")) {
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(text("処理中"));
    // With no close-button hint among these flags, the title bar offers no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);

    auto* notice = named<QLabel>("Label1");
    notice->setText(text("処理中につき少々お待ちください。"));
    bar_->setMinimumWidth(notice->sizeHint().width() * 3 / 2);
    bar_->setTextVisible(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(notice);
    column->addWidget(bar_);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressWindow::start(int total) {
    finishing_ = false;
    // A run over no accounts has nothing to count; an empty bar of one step shows that.
    bar_->setRange(0, total > 0 ? total : 1);
    bar_->setValue(0);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Puts the window's centre on the centre of the primary screen's available area; with no
        // primary screen it stays where it is.
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void ProgressWindow::reportDone(int done) {
    // Queued, so a call from the background thread sets the bar later, on the window's own thread.
    QMetaObject::invokeMethod(
        this, [this, done] { bar_->setValue(done); }, Qt::QueuedConnection);
}

void ProgressWindow::finish() {
    // Set before close(), so closeEvent lets this close through; start clears it for the next run.
    finishing_ = true;
    close();
}

int ProgressWindow::done() const { return bar_->value(); }
int ProgressWindow::total() const { return bar_->maximum(); }

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;  // the run ends it, not the user
    QDialog::keyPressEvent(event);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (!finishing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace tallyleaf
