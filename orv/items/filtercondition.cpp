#include "filtercondition.h"
