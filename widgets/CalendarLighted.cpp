#include "widgets/CalendarLighted.h"
