#include "widgets/Picture.h"
