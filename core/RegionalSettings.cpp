#include "core/RegionalSettings.h"
