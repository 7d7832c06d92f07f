// PrinterChooser for tests: answers from a script and counts the questions. Being asked with no
// answer left, or leaving an answer unused, fails the running test.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "ui/printer_chooser.h"

namespace tallyleaf::testing {

class ScriptedPrinterChooser final : public PrinterChooser {
public:
    ~ScriptedPrinterChooser() override {
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " printer choice(s) never asked for";
    }

    // The next answer: a queue name, or std::nullopt for a cancelled dialog.
    ScriptedPrinterChooser& answer(const std::optional<QString>& next) {
        answers_.push_back({!next.has_value(), next.value_or(QString())});
        return *this;
    }

    std::optional<QString> choosePrinter(QWidget* /*parent*/) override {
        ++timesAsked_;
        if (answers_.empty()) {
            ADD_FAILURE() << "the printer dialog was opened with no answer scripted";
            return std::nullopt;
        }
        const Answer next = answers_.front();
        answers_.pop_front();
        if (next.cancelled) return std::nullopt;
        return next.printer;
    }

    int timesAsked() const { return timesAsked_; }

private:
    struct Answer {
        bool cancelled = false;
        QString printer;
    };

    std::deque<Answer> answers_;
    int timesAsked_ = 0;
};

}  // namespace tallyleaf::testing
