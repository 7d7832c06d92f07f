#include "bankimport/import_preview.h"
