// OpenFileChooser for tests: answers from a script and keeps where each dialog started. Being
// asked with no answer left, or leaving an answer unused, fails the running test.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "ui/open_file_chooser.h"

namespace tallyleaf::testing {

class ScriptedOpenFileChooser final : public OpenFileChooser {
public:
    ~ScriptedOpenFileChooser() override {
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " file(s) never asked for";
    }

    // The next answer: a path, or std::nullopt for a cancelled dialog.
    ScriptedOpenFileChooser& answer(const std::optional<QString>& next) {
        answers_.push_back(next);
        return *this;
    }

    std::optional<QString> chooseOpenFile(QWidget* /*parent*/, const OpenFileKind& kind,
                                          const QString& startPath) override {
        started_.push_back(startPath);
        captions_.push_back(kind.caption);
        if (answers_.empty()) {
            ADD_FAILURE() << "the open dialog was opened with no answer scripted";
            return std::nullopt;
        }
        const std::optional<QString> next = answers_.front();
        answers_.pop_front();
        return next;
    }

    // Where each dialog started and its title, in order.
    const std::vector<QString>& started() const { return started_; }
    const std::vector<QString>& captions() const { return captions_; }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<QString> started_;
    std::vector<QString> captions_;
};

}  // namespace tallyleaf::testing
