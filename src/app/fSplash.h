// The splash screen while the chart starts, and whether the command line lets it show.
#pragma once

#include "foundation/fSplash.h"

namespace zelt {

// Whether the command line lets the splash form show (SPLASH=OFF, in any case, does not).
bool SplashWanted();

}  // namespace zelt
