#include "attributelists.h"
