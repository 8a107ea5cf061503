#include "db/storedproc.h"
