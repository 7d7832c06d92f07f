#include "bankimport/statement_values.h"
