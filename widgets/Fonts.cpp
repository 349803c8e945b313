#include "widgets/Fonts.h"
