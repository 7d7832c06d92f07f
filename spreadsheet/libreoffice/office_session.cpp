#include "spreadsheet/libreoffice/office_session.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/exc_hlp.hxx>

#include "spreadsheet/libreoffice/office_connection.h"

namespace tallyleaf {

namespace {

using namespace std::chrono_literals;

// A fresh profile makes the first start ask to be started again.
constexpr int kRestartRequested = 81;
constexpr int kMaxRestarts = 3;
constexpr auto kEndTimeout = 10s;

// The bridge writes to the office on threads of its own. A write to an office that has just died
// must fail that call, not end the whole process; a handler someone installed is left alone.
void ignoreBrokenPipes() {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

OfficeSession::OfficeSession(const OfficeOptions& options)
    : callTimeout_(options.callTimeout), watchdog_([this] { process_.kill(); }) {
    connect(options);
}

OfficeSession::~OfficeSession() { end(); }

void OfficeSession::connect(const OfficeOptions& options) {
    // An office ended from outside (or crashed) before it answered is no missing office.
    const auto fail = [&](const std::string& detail) {
        const bool ended = process_.endedBySignalFromOutside();
        process_.kill();
        return SpreadsheetError(
            ended ? SpreadsheetFailure::endedWhileStarting : SpreadsheetFailure::noApplication,
            options.program, detail);
    };
    if (::access(options.program.c_str(), X_OK) != 0) throw fail("not found");
    ignoreBrokenPipes();
    const std::string programDir = std::filesystem::path(options.program).parent_path().string();
    try {
        profile_ = std::make_unique<OfficeProfile>(OfficeProfile::acquire(
            options.profileRoot.empty() ? defaultProfileRoot() : options.profileRoot, programDir));
    } catch (const SpreadsheetError&) {
        throw;
    } catch (const std::exception& error) {
        throw fail(error.what());
    }

    const auto deadline = std::chrono::steady_clock::now() + options.startTimeout;
    // A connection attempt can block on an office that accepted but never answers.
    watchdog_.arm(options.startTimeout);
    try {
        const auto local = localComponentContext(programDir);
        int restarts = 0;
        while (!context_.is()) {
            const std::string pipe = uniquePipeName();
            process_.spawn(options.program, officeArguments(profile_->directory(), pipe));
            for (;;) {
                context_ = tryConnect(local, pipe);
                if (context_.is()) break;
                if (const auto code = process_.exitCode()) {
                    if (*code == kRestartRequested && restarts++ < kMaxRestarts) break;
                    throw fail("ended at start with code " + std::to_string(*code));
                }
                if (std::chrono::steady_clock::now() >= deadline)
                    throw fail("did not accept a connection in time");
                std::this_thread::sleep_for(50ms);
            }
        }
        desktop_ = css::frame::Desktop::create(context_);
    } catch (const SpreadsheetError&) {
        watchdog_.disarm();
        context_.clear();
        throw;
    } catch (const css::uno::Exception& exception) {
        watchdog_.disarm();
        context_.clear();
        // A bridge failure may reach us a moment before the process has fully ended.
        process_.waitForExit(50ms);
        throw fail(watchdog_.expired() ? "did not answer in time" : toUtf8(exception.Message));
    } catch (const std::exception& error) {
        watchdog_.disarm();
        context_.clear();
        throw fail(error.what());
    } catch (...) {
        // cppuhelper's BootstrapException derives from nothing we could name here.
        watchdog_.disarm();
        context_.clear();
        throw fail("the UNO runtime does not start");
    }
    watchdog_.disarm();
}

void OfficeSession::afterCall() {
    watchdog_.disarm();
    // The call came back, but too late: the office has been killed meanwhile.
    if (watchdog_.expired()) throw abandon();
}

bool OfficeSession::officeAlive() {
    if (watchdog_.expired()) return false;
    // A bridge failure may reach us a moment before the process has fully ended.
    return !process_.waitForExit(50ms);
}

SpreadsheetError OfficeSession::abandon() {
    gone_ = true;
    process_.kill();
    desktop_.clear();
    context_.clear();
    return goneError();
}

std::string OfficeSession::describe(const css::uno::Exception& exception) {
    if (!exception.Message.isEmpty()) return toUtf8(exception.Message);
    return toUtf8(cppu::getCaughtException().getValueTypeName());
}

SpreadsheetError OfficeSession::goneError() {
    return SpreadsheetError(SpreadsheetFailure::notResponding, "LibreOffice");
}

void OfficeSession::end() noexcept {
    if (!gone_) {
        gone_ = true;
        if (desktop_.is() && process_.running()) {
            watchdog_.arm(std::min<std::chrono::milliseconds>(callTimeout_, kEndTimeout));
            try {
                desktop_->terminate();
            } catch (...) {
                // A DisposedException is the usual answer: the office ended under the call.
            }
            watchdog_.disarm();
        }
        desktop_.clear();
        context_.clear();
    }
    if (!process_.waitForExit(kEndTimeout)) process_.kill();
    // Reaped either way: waitForExit or kill collected the exit status.
}

}  // namespace tallyleaf
