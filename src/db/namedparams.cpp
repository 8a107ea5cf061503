#include "db/namedparams.h"
