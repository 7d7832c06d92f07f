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

#include "fuzz/scratch_image.h"
#include "fuzz/spread_layout.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_image.h"

namespace {

using namespace tallyleaf;
using namespace tallyleaf::fuzzing;

void check(bool condition) {
    if (!condition) std::abort();
}

// The real save and open put the same encoding through files at many times the cost; a fixed
// share of inputs, picked by their bytes so that a crash reproduces, still goes that way.
bool goesThroughFiles(std::string_view input) {
    std::uint32_t hash = 2166136261u;
    for (const char c : input) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash % 256 == 0;
}

const std::string& scratchPath() {
    // fsync is nearly free on tmpfs.
    static const std::string path =
        (::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
        "/ledger_file_fuzzer." + std::to_string(::getpid()) + ".tlyb";
    return path;
}

void checkSaveAndOpen(const LedgerDocument& document) {
    const auto& path = scratchPath();
    std::remove(path.c_str());
    auto expected = document;
    expected.setCurrentPath(path);
    auto saved = document;
    check(saveLedgerFile(saved, path).status == SaveStatus::saved && saved == expected);

    LedgerDocument reopened;
    check(openLedgerFile(reopened, path) == OpenStatus::opened && reopened == expected);
    std::remove(path.c_str());
}

void checkEncodeAndRead(const LedgerDocument& document) {
    UnencodableText unencodable;
    const auto encoded = encodeLedger(document, unencodable);
    check(encoded.has_value());

    static ScratchImage scratch;
    const auto size = static_cast<std::size_t>(encoded->size());
    auto& image = scratch.zeroed(size, encoded->accounts.size());
    encoded->placeInto(image.data());
    LedgerDocument reread;
    check(readLedgerImage(std::string_view(image).substr(0, size), reread));
    check(reread == document);
}

void checkImage(std::string_view image, bool throughFiles) {
    LedgerDocument document;
    if (!readLedgerImage(image, document)) return;
    check(document.accounts().size() <= kMaxAccounts);
    checkEncodeAndRead(document);
    if (throughFiles) checkSaveAndOpen(document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool throughFiles = goesThroughFiles(input);
    checkImage(input, throughFiles);

    static ScratchImage spread;
    auto& image = spread.zeroed(spreadSize(input.size()), kSpreadAccounts);
    spreadInto(input, image);
    checkImage(image, throughFiles);
    return 0;
}
