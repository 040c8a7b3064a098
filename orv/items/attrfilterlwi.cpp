#include "attrfilterlwi.h"
