// PdfFileChooser for tests: answers from a script and keeps the paths it was offered. Being asked
// with no answer left, or leaving an answer unused, fails the running test.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "ui/pdf_file_chooser.h"

namespace tallyleaf::testing {

class ScriptedPdfFileChooser final : public PdfFileChooser {
public:
    ~ScriptedPdfFileChooser() override {
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " PDF file name(s) never asked for";
    }

    // The next answer: a path, or std::nullopt for a cancelled dialog.
    ScriptedPdfFileChooser& answer(const std::optional<QString>& next) {
        answers_.push_back(next);
        return *this;
    }

    std::optional<QString> choosePdfFile(QWidget* /*parent*/,
                                         const QString& suggestedPath) override {
        suggested_.push_back(suggestedPath);
        if (answers_.empty()) {
            ADD_FAILURE() << "the PDF's save dialog was opened with no answer scripted";
            return std::nullopt;
        }
        const std::optional<QString> next = answers_.front();
        answers_.pop_front();
        return next;
    }

    // What each dialog was opened at, in order.
    const std::vector<QString>& suggested() const { return suggested_; }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<QString> suggested_;
};

}  // namespace tallyleaf::testing
