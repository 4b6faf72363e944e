// The module's toolbar picture: 16 x 16 pixels, 24 bits.
#pragma once

#include "quarnel/types.h"

QnBitmap* MakeToolbarBitmap();
