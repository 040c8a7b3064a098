#include "minmaxeditor.h"
