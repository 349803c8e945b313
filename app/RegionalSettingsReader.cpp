#include "app/RegionalSettingsReader.h"
