#include "ledger/bad_data.h"

namespace tallyleaf::bad_data {
namespace {

std::string rowLabel(std::size_t position, const JournalRow& row) {
    return "仕訳帳の " + std::to_string(position + 1) + " 行目（日付「" + row.date + "」、借方「" +
           row.debitAccount + "」、貸方「" + row.creditAccount + "」）";
}

}  // namespace

std::string openingBalance(const AccountRow& account) {
    return "勘定科目「" + account.name + "」の期首残高「" + account.openingBalance +
           "」を金額として読めません。勘定科目設定で直してください。";
}

std::string journalDate(std::size_t position, const JournalRow& row) {
    return rowLabel(position, row) + "の日付を日付として読めません。仕訳を直してください。";
}

std::string journalAmount(std::size_t position, const JournalRow& row, std::string_view amount) {
    return rowLabel(position, row) + "の金額「" + std::string(amount) +
           "」を金額として読めません。仕訳を直してください。";
}

std::string amountOverflow(std::string_view accountName) {
    return "勘定科目「" + std::string(accountName) + "」の金額の合計が扱える範囲を超えました。";
}

}  // namespace tallyleaf::bad_data
