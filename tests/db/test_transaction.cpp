#include "tempdatabase.h"
