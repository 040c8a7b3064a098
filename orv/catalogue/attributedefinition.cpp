#include "attributedefinition.h"
