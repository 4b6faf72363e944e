// The script the published page runs when it is ready.
#pragma once

#include "quarnel/types.h"

namespace output {

// A click on the toggle button opens or closes the wheel.
QnString DocumentReadyScript();

} // namespace output
