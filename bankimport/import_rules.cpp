#include "bankimport/import_rules.h"
