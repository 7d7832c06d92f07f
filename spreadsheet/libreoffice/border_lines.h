// Our border kinds as the office's lines, chosen so that each survives a save as .xls, and
// back again from what a cell holds.
#pragma once

#include <com/sun/star/table/BorderLine2.hpp>

#include "spreadsheet/libreoffice/libreoffice_application.h"

namespace tallyleaf {

css::table::BorderLine2 officeBorderLine(BorderLine line);
CellBorderLine cellBorderLine(const css::table::BorderLine2& line);

}  // namespace tallyleaf
