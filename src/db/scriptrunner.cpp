#include "db/scriptrunner.h"
