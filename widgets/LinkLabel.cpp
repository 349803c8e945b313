#include "widgets/LinkLabel.h"
