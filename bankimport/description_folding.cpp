#include "bankimport/description_folding.h"
