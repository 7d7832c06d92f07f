/*
 * Binds the window to the consumption-tax report kind and returns the held report as that type;
 * std::get throws if another kind is held.
 */
#include "windows/reports/consumption_tax_window.h"

#include <variant>

namespace tallyleaf {

ConsumptionTaxWindow::ConsumptionTaxWindow(QWidget* parent)
    : StatementWindow(ReportKind::consumptionTax, parent) {}

const ConsumptionTaxReport& ConsumptionTaxWindow::consumptionTax() const {
    return std::get<ConsumptionTaxReport>(report());
}

}  // namespace tallyleaf
