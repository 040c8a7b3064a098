#include "featureattributesdialog.h"
