// Which line of which statement a booked row came from, kept in the row's attributes so that an
// overlapping download, or the same file again, books nothing twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bankimport/statement.h"

namespace tallyleaf::bankimport {

// Each line's identity (kImportIdWidth bytes, printable): the bank's row id where the file has
// one, else a digest of the account, date, amount, folded description and the line's place among
// the file's lines with the same four. The first bytes tell the statement account.
std::vector<std::string> lineIdentities(std::string_view account, const Statement& statement);

// Whether the identity was made for a line of this account's statements.
bool isIdentityOfAccount(std::string_view identity, std::string_view account);

}  // namespace tallyleaf::bankimport
