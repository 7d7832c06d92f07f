// SaveFileChooser for tests: answers from a script and keeps what each dialog was opened with.
// Being asked with no answer left, or leaving an answer unused, fails the running test.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "ui/save_file_chooser.h"

namespace tallyleaf::testing {

class ScriptedSaveFileChooser final : public SaveFileChooser {
public:
    ~ScriptedSaveFileChooser() override {
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " file name(s) never asked for";
    }

    // The next answer: a path, or std::nullopt for a cancelled dialog.
    ScriptedSaveFileChooser& answer(const std::optional<QString>& next) {
        answers_.push_back(next);
        return *this;
    }

    std::optional<QString> chooseSaveFile(QWidget* /*parent*/, const SaveFileKind& kind,
                                          const QString& suggestedPath) override {
        suggested_.push_back(suggestedPath);
        captions_.push_back(kind.caption);
        filters_.push_back(kind.filter);
        if (answers_.empty()) {
            ADD_FAILURE() << "the save dialog was opened with no answer scripted";
            return std::nullopt;
        }
        const std::optional<QString> next = answers_.front();
        answers_.pop_front();
        return next;
    }

    // What each dialog was opened at, its title and its filter, in order.
    const std::vector<QString>& suggested() const { return suggested_; }
    const std::vector<QString>& captions() const { return captions_; }
    const std::vector<QString>& filters() const { return filters_; }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<QString> suggested_;
    std::vector<QString> captions_;
    std::vector<QString> filters_;
};

}  // namespace tallyleaf::testing
