#include "widgets/ListDates.h"
