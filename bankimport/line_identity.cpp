#include "bankimport/line_identity.h"
