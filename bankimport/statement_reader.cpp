#include "bankimport/statement_reader.h"
