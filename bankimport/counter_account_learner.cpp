#include "bankimport/counter_account_learner.h"
