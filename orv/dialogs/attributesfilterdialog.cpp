#include "attributesfilterdialog.h"
