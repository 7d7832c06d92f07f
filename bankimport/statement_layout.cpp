#include "bankimport/statement_layout.h"
