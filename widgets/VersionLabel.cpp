#include "widgets/VersionLabel.h"
