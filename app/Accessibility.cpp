// What screen readers are told about the window's controls.

#include "app/rtMain.h"

namespace movira {

void TMoviraForm::describeForAssistiveTechnology()
{
}

} // namespace movira
