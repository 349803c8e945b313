#include "widgets/VersionRecord.h"
