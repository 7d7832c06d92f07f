/*
 * A streambuf that writes straight to one descriptor, with no buffer of its own. A closed reader
 * (EPIPE) ends the process by SIGPIPE. Any other failure returns a short count, which fails the
 * stream.
 */
#include "cli/descriptor_output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/run_report.h"

namespace tallyleaf::cli {
namespace {

// Restores the default action and unblocks SIGPIPE so that raise kills the process. _Exit runs
// only if the signal does not end it.
[[noreturn]] void endAsAClosedPipeDoes() {
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    ::raise(SIGPIPE);
    std::_Exit(kExitFailure);
}

}  // namespace

DescriptorOutput::int_type DescriptorOutput::overflow(int_type character) {
    // A flush request (eof) writes nothing and reports success.
    if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(0);
    const char byte = traits_type::to_char_type(character);
    return xsputn(&byte, 1) == 1 ? character : traits_type::eof();
}

std::streamsize DescriptorOutput::xsputn(const char* text, std::streamsize count) {
    std::streamsize written = 0;
    while (written < count) {
        const ssize_t n =
            ::write(descriptor_, text + written, static_cast<std::size_t>(count - written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) endAsAClosedPipeDoes();
        // Zero bytes or an error other than EINTR ends the loop with a short count.
        if (n <= 0) break;
        written += n;
    }
    return written;
}

}  // namespace tallyleaf::cli
