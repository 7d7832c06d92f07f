#include "bankimport/balance_proof.h"
