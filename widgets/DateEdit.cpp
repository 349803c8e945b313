#include "widgets/DateEdit.h"
