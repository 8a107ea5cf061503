#include "db/numeric.h"
