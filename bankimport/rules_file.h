// NAME.tlyb.rules: the import settings in a text a person reads, edits and keeps in version
// control. Reading refuses a line it does not understand and names it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bankimport/import_settings.h"
#include "ledger/notice.h"

namespace tallyleaf::bankimport {

// The file beside the ledger.
std::string rulesPathFor(std::string_view ledgerPath);

// A refusal names the line: "12行目: ...".
std::variant<ImportSettings, Notice> parseRulesText(std::string_view text);
// Reads back as the same settings, in the same order.
std::string rulesText(const ImportSettings& settings);

// A missing file is the default settings; a refusal names the file too. A file an editor saved in
// code page 932 reads as well.
std::variant<ImportSettings, Notice> loadRulesFile(const std::string& path);
// Written beside and renamed over, so a failure leaves the old file as it was.
std::optional<Notice> saveRulesFile(const std::string& path, const ImportSettings& settings);

}  // namespace tallyleaf::bankimport
