#include "widgets/Shape.h"
