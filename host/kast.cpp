#include "kast.h"
