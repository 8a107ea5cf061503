#include "db/win1251.h"
