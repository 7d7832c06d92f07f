// The CSV writer lives in the core, where the windows that save CSV reach it too.
#pragma once

#include "ledger/csv_writer.h"

namespace tallyleaf::cli {

using tallyleaf::csvField;
using tallyleaf::writeCsvRow;

}  // namespace tallyleaf::cli
