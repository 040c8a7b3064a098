#include "featureattrlwi.h"
