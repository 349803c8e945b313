#include "core/BodyMass.h"
