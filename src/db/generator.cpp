#include "db/generator.h"
