// The tool's standard output, written straight to its descriptor so that a failed write is known
// by its reason. The tool ignores SIGPIPE for its office's sake, so a reader that has gone away
// (| head) shows as EPIPE: the tool then ends quietly by SIGPIPE, as any filter in a pipe does.
// Any other failure (a full disk) leaves the stream failed, for runReport to say so.
#pragma once

#include <streambuf>

namespace tallyleaf::cli {

class DescriptorOutput final : public std::streambuf {
public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {}

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    int descriptor_;
};

}  // namespace tallyleaf::cli
