#include "widgets/UrlOpener.h"
