#include "core/DateFormat.h"
