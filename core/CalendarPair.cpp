#include "core/CalendarPair.h"
