// One running office for one output run: its profile slot, its process, the UNO connection to
// its desktop, and the watchdog. Every call into the office goes through run(), which turns
// every UNO failure into a SpreadsheetError; once the office is gone, every call fails fast
// with notResponding.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "spreadsheet/libreoffice/call_watchdog.h"
#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/libreoffice/office_process.h"
#include "spreadsheet/libreoffice/office_profile.h"
#include "spreadsheet/libreoffice/uno_strings.h"
#include "spreadsheet/spreadsheet_error.h"

namespace tallyleaf {

class OfficeSession {
public:
    // Starts the office and connects; throws SpreadsheetError (noApplication,
    // endedWhileStarting, profileFolderUnusable).
    explicit OfficeSession(const OfficeOptions& options);
    ~OfficeSession();  // end()
    OfficeSession(const OfficeSession&) = delete;
    OfficeSession& operator=(const OfficeSession&) = delete;

    const css::uno::Reference<css::uno::XComponentContext>& context() const { return context_; }
    const css::uno::Reference<css::frame::XDesktop2>& desktop() const { return desktop_; }
    pid_t processId() const { return process_.pid(); }

    // Runs `operation` under the call time-out. SpreadsheetErrors it throws pass through unless
    // the office died meanwhile; UNO exceptions become operationFailed, or notResponding when
    // the office is gone.
    template <typename Operation>
    auto run(Operation&& operation) -> decltype(operation()) {
        if (gone_) throw goneError();
        watchdog_.arm(callTimeout_);
        try {
            if constexpr (std::is_void_v<decltype(operation())>) {
                operation();
                afterCall();
            } else {
                auto result = operation();
                afterCall();
                return result;
            }
        } catch (const SpreadsheetError& error) {
            watchdog_.disarm();
            if (error.failure() != SpreadsheetFailure::notResponding && officeAlive()) throw;
            throw abandon();
        } catch (const css::lang::DisposedException&) {
            watchdog_.disarm();
            throw abandon();
        } catch (const css::uno::Exception& exception) {
            watchdog_.disarm();
            if (!officeAlive()) throw abandon();
            throw SpreadsheetError(SpreadsheetFailure::operationFailed, describe(exception));
        } catch (...) {
            watchdog_.disarm();
            throw;
        }
    }

    // Terminates the office and reaps it, killing it when it does not end; idempotent.
    void end() noexcept;

private:
    void connect(const OfficeOptions& options);
    void afterCall();
    bool officeAlive();
    SpreadsheetError abandon();  // kills the office, drops the connection
    static SpreadsheetError goneError();
    // The office's message, or the exception's type when it gave none. Call inside a catch.
    static std::string describe(const css::uno::Exception& exception);

    std::chrono::milliseconds callTimeout_;
    OfficeProcess process_;
    CallWatchdog watchdog_;
    std::unique_ptr<OfficeProfile> profile_;
    css::uno::Reference<css::uno::XComponentContext> context_;
    css::uno::Reference<css::frame::XDesktop2> desktop_;
    bool gone_ = false;
};

}  // namespace tallyleaf
