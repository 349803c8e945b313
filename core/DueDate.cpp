#include "core/DueDate.h"
