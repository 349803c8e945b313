#include "app/rtMain.h"
