// Form16 "処理中": how far a run over every account has got. Application-modal, so that
// nothing in the other windows changes or closes while the run goes on; the user cannot close
// it, the run does when it ends.
#pragma once

#include <QDialog>

class QProgressBar;

namespace tallyleaf {

class ProgressWindow final : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Shows the window centred on the screen with an empty bar of `total` steps.
    void start(int total);
    // The number of steps done; may be called from any thread (queued to the window's own).
    void reportDone(int done);
    // Closes the window at the end of the run.
    void finish();

    int done() const;
    int total() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* bar_;
    bool finishing_ = false;
};

}  // namespace tallyleaf
