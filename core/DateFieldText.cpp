#include "core/DateFieldText.h"
