#include "bankimport/book_matching.h"
