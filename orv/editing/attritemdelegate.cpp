#include "attritemdelegate.h"
