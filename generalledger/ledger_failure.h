// Why a report of the ledger cannot be made, shared by the general ledger and the statements.
#pragma once

#include <string>

#include "ledger/notice.h"

namespace tallyleaf {

struct LedgerFailure {
    enum class Kind {
        noJournal,       // "仕訳がないので集計できません" (error icon)
        nothingInRange,  // "集計対象がありません。"
        badRange,        // "日付を正しく設定してください。"
        badData,         // a value that does not convert, named in the message (error icon)
    };
    Kind kind = Kind::noJournal;
    Notice notice;

    static LedgerFailure of(Kind kind);  // the fixed message of the kind
    static LedgerFailure badDataFailure(std::string message);

    friend bool operator==(const LedgerFailure&, const LedgerFailure&) = default;
};

}  // namespace tallyleaf
