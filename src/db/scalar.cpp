#include "db/scalar.h"
