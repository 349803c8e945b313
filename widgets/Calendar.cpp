#include "widgets/Calendar.h"
