#include "widgets/BrowseUrlAction.h"
