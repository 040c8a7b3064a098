#include "pim_lowlevel.h"
