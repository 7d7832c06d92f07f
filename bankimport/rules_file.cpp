#include "bankimport/rules_file.h"
