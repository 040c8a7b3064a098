#include "AttributesSelectionDialog.h"
