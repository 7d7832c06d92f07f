// What the report entries share: a computation's result, or its failure, as a catalogue result.
#pragma once

#include <utility>
#include <variant>

#include "generalledger/ledger_failure.h"
#include "reports/report_catalogue.h"

namespace tallyleaf {

inline ReportRefusal refusalOf(const LedgerFailure& failure) {
    return ReportRefusal{failure.notice, failure.kind == LedgerFailure::Kind::badRange};
}

template <typename Report>
ReportResult fromComputation(std::variant<Report, LedgerFailure> computed) {
    if (const auto* failure = std::get_if<LedgerFailure>(&computed)) return refusalOf(*failure);
    return ComputedReport{std::get<Report>(std::move(computed))};
}

}  // namespace tallyleaf
