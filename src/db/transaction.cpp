#include "db/transaction.h"
