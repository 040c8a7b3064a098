#include "kastattrlwi.h"
