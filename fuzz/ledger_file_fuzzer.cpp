// Feeds arbitrary bytes to the ledger file reader. Whatever it accepts must survive a save and
// a reopen unchanged: bytes that are no character are kept, so a save never refuses a text read
// from a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ledger/ledger_file.h"
#include "ledger/ledger_image.h"

namespace {

using namespace tallyleaf;

constexpr std::size_t kRecord = 252;

void check(bool condition) {
    if (!condition) std::abort();
}

// A file's journal starts 252,000 bytes in, far beyond what the fuzzer tries; this layout puts
// the input's first record in the header, the next two in records 11 and 12 and the rest from
// record 1001, so that short inputs reach the journal too.
std::string spreadOut(std::string_view input) {
    std::string image(1000 * kRecord, '\0');
    image.replace(0, std::min(input.size(), kRecord), input.substr(0, kRecord));
    if (input.size() > kRecord) {
        const auto accounts = input.substr(kRecord, 2 * kRecord);
        image.replace(10 * kRecord, accounts.size(), accounts);
    }
    if (input.size() > 3 * kRecord) image.append(input.substr(3 * kRecord));
    return image;
}

const std::string& scratchPath() {
    // fsync is nearly free on tmpfs.
    static const std::string path =
        (::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
        "/ledger_file_fuzzer." + std::to_string(::getpid()) + ".tlyb";
    return path;
}

void checkImage(std::string_view image) {
    LedgerDocument document;
    if (!readLedgerImage(image, document)) return;
    check(document.accounts().size() <= kMaxAccounts);

    const auto& path = scratchPath();
    std::remove(path.c_str());
    auto saved = document;
    check(saveLedgerFile(saved, path).status == SaveStatus::saved);

    LedgerDocument reopened;
    check(openLedgerFile(reopened, path) == OpenStatus::opened);
    document.setCurrentPath(path);
    check(reopened == document);
    std::remove(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkImage(input);
    checkImage(spreadOut(input));
    return 0;
}
