#include "core/Fertility.h"
