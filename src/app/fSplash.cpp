/*
 * Answers from the SPLASH parameter alone, refusing only on OFF.
 */
#include "app/fSplash.h"

#include "foundation/QBSystem.h"

namespace zelt {

bool SplashWanted() { return ParamSearch("SPLASH") != "OFF"; }

}  // namespace zelt
