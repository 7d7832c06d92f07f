/*
 * Keeps the last ledger's path in a one-line file. readRememberedPath decodes the first line from
 * CP932 and drops its first and last characters (the quotes). writeRememberedPath stores the path
 * only when CP932 gives it back unchanged, and otherwise writes an empty pair of quotes. It builds
 * the whole line in a scratch file before putting it in place. Any exception ends as an empty path
 * or false.
 */
#include "ledger/remembered_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fstream>
#include <string_view>

#include "ledger/cp932_codec.h"
#include "ledger/file_replacement.h"
#include "ledger/utf8_text.h"

namespace tallyleaf {
namespace {

std::string fileIn(const std::string& directory) {
    if (directory.empty()) return kRememberedPathFileName;
    // A slash is added only when the directory lacks one, so "/home/a" and "/home/a/" both give
    // "/home/a/jidouload.dat".
    return directory + (directory.back() == '/' ? "" : "/") + kRememberedPathFileName;
}

// The bytes between the quotes, or nothing when the path would not come back as itself: a
// character without a CP932 form, one that CP932 only holds as a look-alike, or a line break.
std::string storedForm(const std::string& path) {
    if (path.find_first_of("\r\n") != std::string::npos) return {};
    auto encoded = cp932::encode(path);
    // Decoding again catches a character that encodes only to a look-alike: the round trip must
    // give the same text.
    if (!encoded.bytes || cp932::decode(*encoded.bytes) != path) return {};
    return std::move(*encoded.bytes);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const auto n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure, so the loop cannot spin forever.
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string readRememberedPath(const std::string& directory) {
    try {
        std::ifstream in(fileIn(directory), std::ios::binary);
        std::string line;
        if (!in || !std::getline(in, line)) return {};
        // With no CR, find gives npos and min keeps the whole line; otherwise the line ends at its
        // first CR.
        line.resize(std::min(line.size(), line.find('\r')));
        const auto text = cp932::decode(line);
        const auto count = utf8::characterCount(text);
        // Counts characters, not bytes, so a multi-byte first or last character is dropped whole.
        // For "\"a\"": count 3, first 1, keep 2, giving "a". The dropped characters are not
        // checked to be quotes.
        if (count < 2) return {};
        const auto first = utf8::firstCharacters(text, 1).size();
        const auto keep = utf8::firstCharacters(text, count - 1).size();
        return text.substr(first, keep - first);
    } catch (const std::exception&) {
        return {};
    }
}

bool writeRememberedPath(const std::string& directory, const std::string& path) {
    try {
        const std::string content = "\"" + storedForm(path) + "\"\r\n";
        const auto target = fileIn(directory);
        // A failure never leaves half a line.
        ScratchFile scratch;
        // Each step runs only if the one before succeeded.
        return scratch.create(target + ".") && ::fchmod(scratch.fd(), 0644) == 0 &&
               writeAll(scratch.fd(), content) && scratch.flush() && scratch.putInPlace(target);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tallyleaf
